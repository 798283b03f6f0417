// Where the program's standard output and error go. A Windows window program has no console of its own:
// started from one, it writes there (windows/); on POSIX systems the streams are there already.
#pragma once

namespace brimto {

// Called first in main, before anything is written.
void ConnectStandardStreams();

}  // namespace brimto
