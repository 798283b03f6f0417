// The frame statistics file.
#include "toolkit/gfx/frame_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace brimto {

// Windows has no exec to close on, and writes bytes as they are only in binary mode.
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

FrameLog::~FrameLog() { Close(); }

bool FrameLog::Open(const std::string& path) {
  Close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_BINARY, 0644);
  return fd_ >= 0;
}

void FrameLog::OpenFromEnvironment() {
  const char* path = std::getenv("BRIMTO_FRAME_LOG");
  if (path && *path) Open(path);
}

void FrameLog::Add(std::uint64_t nanoseconds, FrameShown shown) {
  if (fd_ < 0) return;
  const FrameLogRecord record{nanoseconds, static_cast<std::uint32_t>(shown), 0};
  // A short write (a full disk) ends the log; the game goes on.
  if (::write(fd_, &record, sizeof record) != static_cast<ssize_t>(sizeof record)) Close();
}

void FrameLog::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace brimto
