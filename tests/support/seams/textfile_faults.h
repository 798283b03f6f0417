// The text files' fault seam, in the tests' builds only: a nonzero field makes the next system call of that
// kind fail with that errno, once. Tests need it because they run as root, where permissions stop no write.
#pragma once

namespace brimto {

struct TextFileFaults {
  int open = 0;    // opening an existing file for reading
  int read = 0;    // reading bytes from the file
  int create = 0;  // creating a file for writing (truncated, or new beside its target)
  int write = 0;   // writing the buffer out to the system
  int sync = 0;    // forcing the written bytes to the disk
  int close = 0;   // closing a file open for writing (it is closed all the same)
  int rename = 0;  // putting a written file in the place of its target
};
TextFileFaults& TextFileFaultSeam();

}  // namespace brimto
