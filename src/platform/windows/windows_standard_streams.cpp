// The standard streams of a window program on Windows: those it was given (a file, a pipe), else the
// console of the program that started it, else nowhere.
#include "platform/system/standard_streams.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace brimto {

namespace {

bool Given(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Lines end in LF as on every other system: the bytes written are the bytes meant.
void WriteBytesAsTheyAre() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace

void ConnectStandardStreams() {
  const bool out = Given(STD_OUTPUT_HANDLE), err = Given(STD_ERROR_HANDLE);
  if (!out || !err) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;  // started without a console: the lines go nowhere
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
  WriteBytesAsTheyAre();
}

}  // namespace brimto
