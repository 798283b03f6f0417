// The program's whole run from its command line, which main (and the tests' build of the program) calls.
#pragma once

namespace brimto {

// Answers --help and --version, or plays the game with the real clock and the record file's place; the
// process's exit status.
int ProgramMain(int argc, char** argv);

}  // namespace brimto
