// Writing and reading recorded games.
#include "app/replay_log.h"

#include <iterator>
#include <sstream>
#include <stdexcept>

namespace brimto {

namespace replay {

// Turns recorded games into lines of words and back. Writer puts the header down when constructed,
// takes lines as the game runs and ends with the record file's bytes. Reader loads the whole file
// at once, checks the header, then hands out lines through a cursor, next_. Free text goes through
// Hex so that it stays a single word, because the reader splits lines at whitespace.
std::string Hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;  // never an empty word
}

std::string Unhex(std::string_view hex) {
  // Mirrors Hex, which writes an empty text as "-".
  if (hex == "-") return {};
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::runtime_error("not a hex text");
  };
  if (hex.size() % 2) throw std::runtime_error("not a hex text");
  std::string out;
  // "4f" gives 4 * 16 + 15 = 79. Upper-case digits are rejected, as Hex writes lower case only.
  for (std::size_t i = 0; i < hex.size(); i += 2) out += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
  return out;
}

std::string DescribeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Cannot be mistaken for contents, since 'n' is no hex digit; a file that exists but is empty
  // gives "-".
  if (!in) return "none";
  return Hex(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

Writer::Writer(const std::filesystem::path& path) : path_(path), out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw std::runtime_error("cannot write the recording " + path.string());
  Line(Header);
}

void Writer::Line(const std::string& line) { out_ << line << '\n'; }

void Writer::Finish(const std::filesystem::path& recordFile) {
  if (finished_) return;
  // Set before the writing, so a second call does nothing even if the first one threw.
  finished_ = true;
  Line("record-file-after " + DescribeFile(recordFile));
  Line("end");
  out_.flush();
  // A stream's error state sticks, so this one check also catches writes that failed in earlier
  // Line calls.
  if (!out_) throw std::runtime_error("cannot write the recording " + path_.string());
}

Reader::Reader(const std::filesystem::path& path) : path_(path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the recording " + path.string());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Words w{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    // Blank lines are dropped, so front() is valid on every kept line.
    if (!w.empty()) lines_.push_back(std::move(w));
  }
  if (lines_.empty() || lines_.front() != Words{"brimto-replay", "1"})
    throw std::runtime_error(path.string() + " is not a recorded game");
  // The header counts as taken. next_ is the index of the coming line and also the one-based
  // number of the line taken last.
  next_ = 1;
}

std::string Reader::PeekKind() const { return AtEnd() ? std::string() : lines_[next_].front(); }

Reader::Words Reader::Take(std::string_view kind) {
  // At the end PeekKind gives "", so a non-empty kind throws here before lines_ is indexed.
  if (PeekKind() != kind)
    throw std::runtime_error(path_.filename().string() + " line " + std::to_string(next_ + 1) + ": the game does " +
                             std::string(kind) + " where the recording has " + (AtEnd() ? "its end" : PeekKind()));
  return lines_[next_++];
}

Reader::Words Reader::TakeAny() {
  if (AtEnd()) throw std::runtime_error(path_.filename().string() + ": the recording ends too early");
  return lines_[next_++];
}

const Reader::Words* Reader::FindAhead(std::string_view kind) const {
  for (std::size_t i = next_; i < lines_.size(); ++i)
    if (lines_[i].front() == kind) return &lines_[i];
  return nullptr;
}

std::string Reader::Where() const { return path_.filename().string() + " line " + std::to_string(next_); }

}  // namespace replay

}  // namespace brimto
