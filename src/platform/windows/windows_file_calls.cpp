// The text files' system calls on Windows: wide names throughout, files opened by CreateFileW (so a missing
// folder is "path not found", as Windows has always said) and read and written through the C runtime's
// descriptors, MoveFileExW for the replace, LockFileEx on a lock file (removed by its holder) for the folder lock, FormatMessageW for
// the reasons.
#include "platform/system/file_calls.h"

// Windows' own headers need <windows.h> before them.
#include <windows.h>

#include <shlobj.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace brimto {

namespace file_calls {
namespace {

// The errno value a Windows error stands for (as the C runtime maps them), EIO for any other.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
      return ENOENT;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EIO;
  }
}

// The Windows error behind the latest failure of each errno value, so its reason is the system's own words.
std::mutex reasonsMutex;
std::unordered_map<int, DWORD> lastNative;

int Failed(DWORD error) {
  const int err = ErrnoOf(error);
  std::lock_guard lock(reasonsMutex);
  lastNative[err] = error;
  return err;
}

// A failure of the C runtime: _doserrno keeps the Windows error it mapped, where there was one.
int RuntimeFailed() {
  const int err = errno;
  const DWORD native = static_cast<DWORD>(_doserrno);
  std::lock_guard lock(reasonsMutex);
  if (native != 0 && ErrnoOf(native) == err) lastNative[err] = native;
  return err;
}

std::string Narrow(const wchar_t* text, int length) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
  return out;
}

DWORD Attributes(const std::filesystem::path& path) { return GetFileAttributesW(path.c_str()); }

// Another copy of the game may read, or replace the file by a rename, while this one has it open.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int Open(const std::filesystem::path& path, DWORD access, DWORD disposition, int flags, int& fd) {
  HANDLE handle = CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  const int opened = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (opened < 0) {
    CloseHandle(handle);
    return EMFILE;
  }
  fd = opened;
  return 0;
}

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

}  // namespace

int OpenForReading(const std::filesystem::path& path, int& fd) {
  const DWORD attributes = Attributes(path);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return EISDIR;
  return Open(path, GENERIC_READ, OPEN_EXISTING, _O_RDONLY, fd);
}

int CreateTruncated(const std::filesystem::path& path, int& fd) {
  if (IsFolder(path)) return EISDIR;
  return Open(path, GENERIC_WRITE, CREATE_ALWAYS, _O_WRONLY, fd);
}

int CreateNew(const std::filesystem::path& path, int& fd) {
  return Open(path, GENERIC_WRITE, CREATE_NEW, _O_WRONLY, fd);
}

int Read(int fd, char* buffer, std::size_t size, std::size_t& got) {
  const int n = _read(fd, buffer, static_cast<unsigned>(size > INT_MAX ? INT_MAX : size));
  if (n < 0) return RuntimeFailed();
  got = static_cast<std::size_t>(n);
  return 0;
}

int WriteAll(int fd, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t chunk = size - done > INT_MAX ? INT_MAX : size - done;
    const int n = _write(fd, bytes + done, static_cast<unsigned>(chunk));
    if (n < 0) return RuntimeFailed();
    if (n == 0) return Failed(ERROR_HANDLE_DISK_FULL);
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int SyncFile(int fd) {
  HANDLE handle = HandleOf(fd);
  if (handle == INVALID_HANDLE_VALUE) return EBADF;
  return FlushFileBuffers(handle) ? 0 : Failed(GetLastError());
}

int CloseFile(int fd) { return _close(fd) < 0 ? RuntimeFailed() : 0; }

int RemoveFile(const std::filesystem::path& path) { return DeleteFileW(path.c_str()) ? 0 : Failed(GetLastError()); }

int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : Failed(GetLastError());
}

bool IsPlainFile(const std::filesystem::path& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::filesystem::path& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int WriteAccess(const std::filesystem::path& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failed(GetLastError());
  if (attributes & FILE_ATTRIBUTE_READONLY) return Failed(ERROR_ACCESS_DENIED);
  return 0;
}

// MOVEFILE_WRITE_THROUGH has put the rename on the disk already.
void SyncFolder(const std::filesystem::path&) {}

namespace {

// The same file on the same volume: what a name opened now and a handle held refer to.
bool SameFile(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION x{}, y{};
  return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
         x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
         x.nFileIndexLow == y.nFileIndexLow;
}

// Whether the folder lists the name: a file being removed is listed still, though it can no longer be opened
// or asked for its attributes.
bool Listed(const std::filesystem::path& name) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

}  // namespace

int TryLockFolder(const std::filesystem::path& folder, bool& busy) {
  busy = false;
  // Windows locks byte ranges of files, not folders: the lock is taken on a hidden file of the folder's own,
  // which each holder removes under the lock as it lets go, so no file stays behind a game. Removing it lets
  // another copy make a new one while a third still holds the old one open: a lock is held only on the file
  // that the name stands for once it is taken, and a file being removed is someone else's turn.
  const std::filesystem::path name = folder / L".lock";
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, kShareAll, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_HIDDEN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // A file whose removal waits for the last of its other openers denies every new opening.
    busy = GetLastError() == ERROR_ACCESS_DENIED && Listed(name);
    return -1;
  }
  OVERLAPPED at{};
  // Never blocking: another program may hold the file for as long as it likes, and the caller's wait is bounded.
  if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    busy = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
    // Else a file system without locks: write as before, unlocked.
    CloseHandle(handle);
    return -1;
  }
  HANDLE now = CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  const bool current = now != INVALID_HANDLE_VALUE && SameFile(handle, now);
  if (now != INVALID_HANDLE_VALUE) CloseHandle(now);
  const int fd = current ? _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY) : -1;
  if (fd < 0) {
    // A lock on a file its holder has just removed: the next holder's file is the one to wait for.
    busy = !current;
    UnlockFileEx(handle, 0, 1, 0, &at);
    CloseHandle(handle);
  }
  return fd;
}

void UnlockFolder(int handle) {
  if (handle < 0) return;
  // Removed while still locked, so no other copy takes a lock on it meanwhile and believes it alone holds the
  // folder; where the removal fails (a file system that refuses it), the file stays as it always did.
  FILE_DISPOSITION_INFO remove{TRUE};
  SetFileInformationByHandle(reinterpret_cast<HANDLE>(_get_osfhandle(handle)), FileDispositionInfo, &remove,
                             sizeof remove);
  _close(handle);  // closing the handle releases the lock and ends the file
}

// Windows has no account database of home folders for us: the profile folder stands in.
std::filesystem::path AccountHome() {
  PWSTR folder = nullptr;
  std::filesystem::path home;
  if (SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &folder) == S_OK) home = folder;
  CoTaskMemFree(folder);
  return home;
}

std::string Reason(int err) {
  DWORD native = 0;
  {
    std::lock_guard lock(reasonsMutex);
    if (auto it = lastNative.find(err); it != lastNative.end()) native = it->second;
  }
  if (native != 0) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, native,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    if (length > 0 && text) {
      std::string reason = Narrow(text, static_cast<int>(length));
      LocalFree(text);
      // The system's sentence ends in a full stop and a line end; the line that carries it has its own.
      while (!reason.empty() &&
             (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
      if (!reason.empty()) return reason;
    }
    if (text) LocalFree(text);
  }
  return std::strerror(err);
}

}  // namespace file_calls

}  // namespace brimto
