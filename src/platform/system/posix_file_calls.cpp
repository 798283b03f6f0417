// The text files' system calls on POSIX systems.
#include "platform/system/file_calls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brimto {

namespace file_calls {

int OpenForReading(const std::filesystem::path& path, int& fd) {
  // Opened without waiting: a pipe put in a file's place would otherwise hold the open until a writer comes.
  int opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (opened < 0) return errno;
  struct stat st {};
  const int err = ::fstat(opened, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? EINVAL : 0;
  // Only plain files are read; their reads never wait, so the flag goes again.
  if (err != 0 || ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK) != 0) {
    const int failure = err != 0 ? err : errno;
    ::close(opened);
    return failure;
  }
  fd = opened;
  return 0;
}

int CreateTruncated(const std::filesystem::path& path, int& fd) {
  int opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (opened < 0) return errno;
  fd = opened;
  return 0;
}

int CreateNew(const std::filesystem::path& path, int& fd) {
  // O_EXCL makes the existence test and the creation one step, so two processes cannot both create
  // the name.
  int opened = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (opened < 0) return errno;
  fd = opened;
  return 0;
}

int Read(int fd, char* buffer, std::size_t size, std::size_t& got) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

int WriteAll(int fd, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    // write() may take fewer bytes than asked: when 60 of 100 are taken, the next turn sends 40
    // from offset 60.
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int SyncFile(int fd) { return ::fsync(fd) < 0 ? errno : 0; }

int CloseFile(int fd) {
  // The descriptor is gone after close() whatever it returns, so EINTR is no failure.
  return ::close(fd) < 0 && errno != EINTR ? errno : 0;
}

int RemoveFile(const std::filesystem::path& path) { return ::unlink(path.c_str()) != 0 ? errno : 0; }

// Both names must lie on one file system; across two, rename() fails with EXDEV instead of
// copying.
int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) != 0 ? errno : 0;
}

bool IsPlainFile(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int WriteAccess(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) != 0 ? errno : 0; }

void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int TryLockFolder(const std::filesystem::path& folder, bool& busy) {
  busy = false;
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  // Never blocking: another program may hold the folder for as long as it likes, and the caller's wait is bounded.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    busy = errno == EWOULDBLOCK;
    // Else a file system without locks: write as before, unlocked.
    ::close(fd);
    return -1;
  }
  return fd;
}

void UnlockFolder(int handle) {
  if (handle >= 0) ::close(handle);  // closing the descriptor releases the lock
}

std::filesystem::path AccountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may answer -1 when it has no figure.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return {};
  // pw_dir points into the buffer, so the returned path takes its own copy before the buffer goes.
  return found->pw_dir;
}

std::string Reason(int err) { return std::strerror(err); }

}  // namespace file_calls

}  // namespace brimto
