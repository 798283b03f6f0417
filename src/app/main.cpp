// Program entry: the real clock, the record file's place, and the game.
#include <cstdio>
#include <exception>

#include "app/program.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "storage/record_file.h"

int main() {
  try {
    static GameState state;  // the one game state of the program
    ProgramSeams seams;
    seams.clock = &SystemClock();
    seams.recordPath = RecordFilePath();
    const int status = RunProgram(state, seams);
    // SDL stops here, with every window gone, not from a destructor at the process's exit.
    Application().Shutdown();
    return status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brimto: %s\n", e.what());
    return 1;
  }
}
