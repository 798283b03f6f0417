// The tests' layer over the system's file calls (platform/system/file_calls.h): each call takes a fault set in
// TextFileFaultSeam first, else it is the system's own. Test programs link this in place of brimto_file_calls
// (brimto_add_test asks for it); the system's calls are the same source built here as system_file_calls.
#include "support/seams/textfile_faults.h"

#include <set>
#include <utility>

// The system's calls under the other name; file_calls' own declarations stay out of this file (the header is
// read once), so a layer that no longer fits them shows at the link of any test.
#define file_calls system_file_calls
#include "platform/system/file_calls.h"
#undef file_calls

namespace brimto {

TextFileFaults& TextFileFaultSeam() {
  static TextFileFaults faults;
  return faults;
}

namespace {
// A fault fires once: it is taken and cleared.
int Take(int TextFileFaults::*kind) { return std::exchange(TextFileFaultSeam().*kind, 0); }

// The descriptors of the files open for writing: a close fault is a written file's (a record write reads the
// record first, and that close is no write's end).
std::set<int>& Written() {
  static std::set<int> fds;
  return fds;
}
int Created(int err, const int& fd) {  // by reference: read after the call that set it
  if (err == 0) Written().insert(fd);
  return err;
}
}  // namespace

namespace file_calls {

namespace real = system_file_calls;
using std::filesystem::path;

int OpenForReading(const path& file, int& fd) {
  if (int err = Take(&TextFileFaults::open)) return err;
  return real::OpenForReading(file, fd);
}
int CreateTruncated(const path& file, int& fd) {
  if (int err = Take(&TextFileFaults::create)) return err;
  return Created(real::CreateTruncated(file, fd), fd);
}
int CreateNew(const path& file, int& fd) {
  if (int err = Take(&TextFileFaults::create)) return err;
  return Created(real::CreateNew(file, fd), fd);
}
int Read(int fd, char* buffer, std::size_t size, std::size_t& got) {
  if (int err = Take(&TextFileFaults::read)) return err;
  return real::Read(fd, buffer, size, got);
}
int WriteAll(int fd, const char* bytes, std::size_t size) {
  if (int err = Take(&TextFileFaults::write)) return err;
  return real::WriteAll(fd, bytes, size);
}
int SyncFile(int fd) {
  if (int err = Take(&TextFileFaults::sync)) return err;
  return real::SyncFile(fd);
}
int CloseFile(int fd) {
  const int err = Written().erase(fd) ? Take(&TextFileFaults::close) : 0;
  const int closed = real::CloseFile(fd);  // the descriptor goes whatever the fault
  return err ? err : closed;
}
int RenameOver(const path& from, const path& to) {
  if (int err = Take(&TextFileFaults::rename)) return err;
  return real::RenameOver(from, to);
}

// The rest as the system does them.
int RemoveFile(const path& file) { return real::RemoveFile(file); }
bool IsPlainFile(const path& file) { return real::IsPlainFile(file); }
bool IsFolder(const path& file) { return real::IsFolder(file); }
int WriteAccess(const path& file) { return real::WriteAccess(file); }
void SyncFolder(const path& folder) { real::SyncFolder(folder); }
int TryLockFolder(const path& folder, bool& busy) { return real::TryLockFolder(folder, busy); }
void UnlockFolder(int handle) { real::UnlockFolder(handle); }
path AccountHome() { return real::AccountHome(); }
std::string Reason(int err) { return real::Reason(err); }

}  // namespace file_calls

}  // namespace brimto
