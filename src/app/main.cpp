// Program entry: the real clock, the record file's place, and the game.
#include <cstdio>
#include <exception>

#include "app/program.h"
#include "platform/clock.h"
#include "storage/record_file.h"

int main() {
  try {
    static GameState state;  // the one game state of the program
    ProgramSeams seams;
    seams.clock = &SystemClock();
    seams.recordPath = RecordFilePath();
    return RunProgram(state, seams);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brimto: %s\n", e.what());
    return 1;
  }
}
