// The .mo reader: the two string tables of msgfmt's output, every offset checked against the file.
#include "platform/system/message_catalogue.h"

#include <cstdint>
#include <cstring>

namespace brimto {

namespace {

// Turns the bytes of a .mo file into a map from source text to translation. Load picks the byte
// order from the magic number, then walks two parallel tables of length and offset pairs through
// Reader, which refuses reads past the end. The pairs gather in a local map that replaces entries_
// only once the whole walk has succeeded.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

class Reader {
 public:
  Reader(std::span<const unsigned char> bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}
  bool Word(std::size_t at, std::uint32_t& out) const {
    // Subtracting after the size test keeps a huge `at` from wrapping: with 30 bytes, 26 passes
    // and 27 fails.
    if (at > bytes_.size() || bytes_.size() - at < 4) return false;
    const unsigned char* p = bytes_.data() + at;
    out = big_ ? (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3]
               : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    return true;
  }
  // Entry `index` of the string table at `table`: its text up to the first NUL (a plural's singular).
  bool String(std::uint32_t table, std::uint32_t index, std::string_view& out) const {
    std::uint32_t length = 0, offset = 0;
    // An entry is 8 bytes, length then offset: table 28 and index 2 put the length at 44 and the
    // offset at 48.
    const std::size_t at = std::size_t{table} + std::size_t{index} * 8;
    if (!Word(at, length) || !Word(at + 4, offset)) return false;
    // msgfmt ends each string with a NUL that its length does not count.
    if (offset > bytes_.size() || bytes_.size() - offset < std::size_t{length} + 1) return false;
    if (bytes_[offset + length] != 0) return false;
    const char* text = reinterpret_cast<const char*>(bytes_.data() + offset);
    out = std::string_view(text, std::strlen(text));
    return true;
  }

 private:
  std::span<const unsigned char> bytes_;
  bool big_;
};

}  // namespace

bool MessageCatalogue::Load(std::span<const unsigned char> bytes, std::string& error) {
  entries_.clear();
  std::uint32_t magic = 0;
  // This minimum covers the header reads below, which go no further than byte 20, so their results
  // can be ignored.
  if (bytes.size() < 28) {
    error = "too short for a message catalogue";
    return false;
  }
  Reader probe(bytes, false);
  probe.Word(0, magic);
  if (magic != kMagic && magic != kMagicSwapped) {
    error = "not a message catalogue (wrong magic number)";
    return false;
  }
  const Reader in(bytes, magic == kMagicSwapped);
  std::uint32_t revision = 0, count = 0, originals = 0, translations = 0;
  in.Word(4, revision);
  in.Word(8, count);
  in.Word(12, originals);
  in.Word(16, translations);
  if ((revision >> 16) > 1) {
    error = "a message catalogue of an unknown revision";
    return false;
  }
  std::map<std::string, std::string, std::less<>> read;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view source, translation;
    if (!in.String(originals, i, source) || !in.String(translations, i, translation)) {
      error = "message " + std::to_string(i) + " lies outside the catalogue";
      return false;
    }
    if (source.empty() || translation.empty()) continue;
    // The first of duplicate sources wins, as emplace does not overwrite.
    read.emplace(source, translation);
  }
  entries_ = std::move(read);
  error.clear();
  return true;
}

// The view points into entries_, so it must not be used after the next Load.
std::string_view MessageCatalogue::Find(std::string_view source) const {
  const auto it = entries_.find(source);
  return it == entries_.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace brimto
