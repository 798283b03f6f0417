// Recorded games as data: one event a line, in the order the program met them. The program writes such a
// file while it is played (BRIMTO_RECORD=FILE); a replay reads it back and plays the same game.
//
//   brimto-replay 1             the first line
//   record-file none|<hex>      the record file before start-up read it
//   seed <counter>|ms <n>       a reseed read the counter (or, without one, the milliseconds)
//   activate                    the first activation built the field
//   modal name|about|box <hex>  a modal window opened (a message box with its text) ...
//   end-modal                   ... and closed
//   tick <lag>                  a frame tick that could draw, with its LagCount
//   hidden                      that tick found the main window hidden (no panel slide)
//   frame <hash>                that tick presented this frame (hex, FrameHash)
//   move|down <x> <y>           a pointer event in frame coordinates
//   key <code> <shift>          a key that reached the main window
//   player-name <hex>           a new record took the player's name (the name dialog's answer)
//   race <winner> <money>       a settlement ended with this winner and money
//   close                       the main window was asked to close
//   record-file-after none|<hex>, end   the record file when the program ended, and the last line
//
// Texts are written as hex bytes (Windows-1251), so any name fits on one line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimto {

namespace replay {

inline constexpr const char* Header = "brimto-replay 1";

std::string Hex(std::string_view bytes);
std::string Unhex(std::string_view hex);  // throws on a malformed text
// The record file's bytes, or "none" when it does not exist.
std::string DescribeFile(const std::filesystem::path& path);

// Writes a recording; every line goes out at once into a buffer that is flushed at the end.
class Writer {
 public:
  // Throws when the file cannot be created.
  explicit Writer(const std::filesystem::path& path);
  void Line(const std::string& line);
  // The last lines: the record file's bytes and "end". Throws when the file could not be written.
  void Finish(const std::filesystem::path& recordFile);

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  bool finished_ = false;
};

// Reads a recording, one line of words at a time.
class Reader {
 public:
  explicit Reader(const std::filesystem::path& path);  // throws when missing or not a recording

  using Words = std::vector<std::string>;
  bool AtEnd() const { return next_ >= lines_.size(); }
  // The next line's first word ("" at the end), without taking it.
  std::string PeekKind() const;
  // Takes the next line; it must be of this kind, else an error naming the line.
  Words Take(std::string_view kind);
  Words TakeAny();
  // The first line of this kind from the next one on, without taking anything; null when there is none.
  const Words* FindAhead(std::string_view kind) const;
  // The line number of the line taken last, for messages.
  std::size_t LineNumber() const { return next_; }
  std::string Where() const;

 private:
  std::filesystem::path path_;
  std::vector<Words> lines_;
  std::size_t next_ = 0;
};

}  // namespace replay

}  // namespace brimto
