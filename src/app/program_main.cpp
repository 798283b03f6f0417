// The program's whole run from its command line: the real clock, the record file's place, and the game.
#include "app/program_main.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/end_signals.h"
#include "app/program.h"
#include "platform/system/clock.h"
#include "platform/system/language.h"
#include "platform/system/standard_streams.h"
#include "toolkit/ui/application.h"
#include "storage/record_file.h"
#include "storage/settings_file.h"

namespace brimto {

int ProgramMain(int argc, char** argv) {
  ConnectStandardStreams();
  try {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "brimto";
    // Named as it is typed: "brimto" on Windows too.
    if (program.size() > 4 && (program.ends_with(".exe") || program.ends_with(".EXE")))
      program.resize(program.size() - 4);
    const CommandLine line = ParseCommandLine(args);
    if (const auto status = AnswerCommandLine(line, program, std::cout, std::cerr)) return *status;

    static GameState state;  // the one game state of the program
    ProgramSeams seams;
    seams.clock = &SystemClock();
    seams.recordPath = RecordFilePath();
    seams.formerRecordPaths = FormerRecordFilePaths();
    seams.scale = line.scale;
    seams.integerScale = line.integerScale;
    seams.window = line.window;
    seams.language = ChooseLanguage(line.language, SystemPreferredLanguages());
    seams.settingsPath = SettingsFilePath();
    // A recording of the game, for replays; only when asked for.
    if (const char* file = std::getenv("BRIMTO_RECORD"); file && *file) seams.recordGameTo = file;
    // From here a SIGTERM, SIGINT or SIGHUP ends the game through its loop, so the settings are kept.
    WatchEndSignals();
    const int status = RunProgram(state, seams);
    // SDL stops here, with every window gone, not from a destructor at the process's exit.
    Application().Shutdown();
    if (const int signal = EndSignalSeen()) EndBySignal(signal);
    return status;
  } catch (const std::exception& e) {
    // Start-up that failed (no video system, no display, a window or renderer that cannot be made) ends here,
    // with one line and no box, which would need the display that failed.
    std::fprintf(stderr, "brimto: %s\n", e.what());
    Application().Shutdown();
    return 1;
  }
}

}  // namespace brimto
