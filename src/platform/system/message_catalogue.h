// A gettext message catalogue (.mo, as msgfmt writes it), read into memory and looked up by its source text.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace brimto {

class MessageCatalogue {
 public:
  // Reads a whole .mo file of either byte order. False, with the reason, when the bytes are not one
  // (cut short, an offset outside the file, a wrong magic number, an unknown major revision); the
  // catalogue is then left empty. The header entry (empty source) and entries without a translation
  // are not kept; of a plural entry its singular form is.
  bool Load(std::span<const unsigned char> bytes, std::string& error);

  // The translation of `source` (UTF-8), or empty when the catalogue has none.
  std::string_view Find(std::string_view source) const;
  std::size_t Size() const { return entries_.size(); }
  const std::map<std::string, std::string, std::less<>>& Entries() const { return entries_; }

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace brimto
