// The system's own file calls the text files stand on: POSIX (system/posix_file_calls.cpp) or Windows
// (windows/windows_file_calls.cpp); the build links one. Failures are told as errno values on both, so
// one table turns them into I/O error codes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace brimto {

namespace file_calls {

// Each returns 0 or the errno value of its failure; a descriptor is set only on success.
// EISDIR for a folder, EINVAL for anything else but a plain file (a pipe, a device), never waiting on it.
int OpenForReading(const std::filesystem::path& path, int& fd);
int CreateTruncated(const std::filesystem::path& path, int& fd);
int CreateNew(const std::filesystem::path& path, int& fd);  // EEXIST when the name is taken
// Reads up to size bytes; got is 0 at the end of the file.
int Read(int fd, char* buffer, std::size_t size, std::size_t& got);
// Writes all of the bytes.
int WriteAll(int fd, const char* bytes, std::size_t size);
// Forces the file's bytes to the disk.
int SyncFile(int fd);
// The descriptor is gone afterwards whatever the answer.
int CloseFile(int fd);
int RemoveFile(const std::filesystem::path& path);  // ENOENT when there was none
// Puts `from` in the place of `to` at once, replacing it.
int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

bool IsPlainFile(const std::filesystem::path& path);  // links followed
bool IsFolder(const std::filesystem::path& path);
int WriteAccess(const std::filesystem::path& path);  // 0 when the file may be opened for writing
// Forces a folder's entries to the disk, where the system can.
void SyncFolder(const std::filesystem::path& folder);

// One try at an exclusive lock on a folder, never waiting: a handle for UnlockFolder, or -1 without the lock,
// with `busy` set when another holder has it (and clear where no lock can be had).
int TryLockFolder(const std::filesystem::path& folder, bool& busy);
void UnlockFolder(int handle);

// The user's home folder as the account database tells it; empty when unknown or when there is none.
std::filesystem::path AccountHome();

// The system's words for a failure this layer reported ("No space left on device").
std::string Reason(int err);

}  // namespace file_calls

}  // namespace brimto
