// The display's own frame statistics: when each frame was shown, and how, written to a file on request.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace brimto {

// How a frame reached the screen.
enum class FrameShown : std::uint32_t {
  Presented = 0,    // sent to the screen
  SamePixels = 1,   // drawn, but pixel for pixel the frame the screen shows: nothing sent
  SameSources = 2,  // not drawn at all: drawn from exactly what the screen's frame was drawn from
};

// One record of the log: the pacing clock's nanoseconds when the frame was shown, and how.
struct FrameLogRecord {
  std::uint64_t nanoseconds = 0;
  std::uint32_t shown = 0;
  std::uint32_t reserved = 0;
};
static_assert(sizeof(FrameLogRecord) == 16);

// Appends one record per frame to a file; does nothing unless opened. The pacing of presents cannot be
// judged by counting them from outside, since a frame the screen already shows is not sent again.
class FrameLog {
 public:
  FrameLog() = default;
  ~FrameLog();
  FrameLog(const FrameLog&) = delete;
  FrameLog& operator=(const FrameLog&) = delete;

  // Opens (truncates) the file; false, with the log left closed, when it cannot be written.
  bool Open(const std::string& path);
  // The file named by BRIMTO_FRAME_LOG, when that is set and not empty.
  void OpenFromEnvironment();
  bool IsOpen() const { return fd_ >= 0; }
  void Add(std::uint64_t nanoseconds, FrameShown shown);
  void Close();

 private:
  int fd_ = -1;
};

// The records of a log file, as far as it holds whole ones (for the measurements that read it).
inline std::vector<FrameLogRecord> ReadFrameLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<FrameLogRecord> out;
  FrameLogRecord r;
  while (in.read(reinterpret_cast<char*>(&r), sizeof r)) out.push_back(r);
  return out;
}

}  // namespace brimto
