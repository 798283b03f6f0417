// The main window: it owns the display, the frame timer, the sprite engine, the input and the image list,
// and binds their events to the game's handlers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "display/frame_key.h"
#include "display/frame_loop.h"
#include "game/game_state.h"
#include "game/layout.h"
#include "game/race_field.h"
#include "game/random.h"
#include "game/seed_source.h"
#include "platform/ui/controls.h"
#include "platform/gfx/dxdraw.h"
#include "platform/gfx/dximagelist.h"
#include "platform/ui/dxtimer.h"
#include "platform/ui/forms.h"
#include "platform/gfx/sprites.h"
#include "platform/system/language.h"
#include "storage/record_file.h"
#include <vector>

class Clock;
class TForm1;
class TAboutBox;
class GameRecorder;

// What the program takes from outside: the clock, the reseeds' source, the record file's place and the
// display options of the command line.
struct ProgramSeams {
  Clock* clock = nullptr;        // the frame timer's and the display's; the system clock when null
  SeedSource* seeds = nullptr;   // the generator's reseeds; the clock's counter when null
  std::filesystem::path recordPath;
  // Where an earlier release kept the record, read when the record file is missing (FormerRecordFilePaths).
  std::vector<std::filesystem::path> formerRecordPaths;
  // BRIMTO_RECORD: where the game is recorded as it is played; nothing is recorded when empty.
  std::filesystem::path recordGameTo;
  // --scale N: every window shown N times its designed size (1..8); none lets the screen's density decide.
  std::optional<int> scale;
  // --integer-scale (true) or --no-integer-scale (false): the frame scaled by whole factors only, the rest
  // of the output left as borders; none: as the settings file keeps it (off without one).
  std::optional<bool> integerScale;
  // --window: the game starts in the window whatever the settings file says.
  bool window = false;
  // The settings file (display mode at exit, whole-factor scaling): read at start, written at exit. None
  // is read or written when empty.
  std::filesystem::path settingsPath;
  // The language of the texts and of the pictures with lettering.
  Language language = Language::Russian;
};

// The reseeds' source in the program: the clock's high-resolution counter, read by nothing else through it.
class ClockSeedSource final : public SeedSource {
 public:
  explicit ClockSeedSource(Clock& clock) : clock_(clock) {}
  bool PerformanceCounter(std::uint64_t& value) override;
  std::uint32_t Milliseconds() override;

 private:
  Clock& clock_;
};

class TMainForm : public TDXForm {
 public:
  TMainForm(GameState& state, const ProgramSeams& seams);
  ~TMainForm() override;

  GameState& State;
  RaceField Field;
  RandomGenerator Random;

  // Components, in design order.
  TLabel* Label1 = nullptr;
  TDXDraw DXDraw;
  TDXTimer DXTimer;
  TDXSpriteEngine DXSpriteEngine;
  TDXImageList ImageList;

  TForm1* Form1 = nullptr;
  TAboutBox* AboutBox = nullptr;

  // The command line's display options, as the seams brought them (see ProgramSeams).
  const std::optional<int> ScaleOption;
  const bool IntegerScaleOption;

  // Handlers.
  void FormCreate();
  void FormActivate();
  void FormKeyDown(std::uint16_t& key, unsigned shift);
  void DXTimerTimer(int lagCount);
  void DXDrawInitialize();
  void DXDrawFinalize();
  void DXTimerActivate();
  void DXTimerDeactivate();
  void DXDrawMouseMove(TShiftState shift, int x, int y);
  void DXDrawMouseDown(TMouseButton button, TShiftState shift, int x, int y);

  // Full screen, restored after the name dialog: the last run ended there (and --window did not say no).
  bool RestoreFullScreen = false;
  // The mode the display last came up in, as the settings file stores it at exit.
  bool ShownFullScreen() const { return shownFullScreen_; }
  // Alt+Enter's switch; the mode it reached is remembered once the display is up in it.
  void SwitchMode();
  // The about box, modal, from its panel or its key.
  void ShowAboutBox();

  const FrameOps& Ops() const { return ops_; }
  // The display-mode switch bound to this window and its display.
  struct DisplayModeTarget ModeTarget();
  // The client size the game computes its layout with: the frame's own, whatever the window's size.
  ClientSize Client() const;
  Clock& GetClock() const { return clock_; }

 protected:
  bool PaintsControls() const override { return false; }

 private:
  void BindFrameOps();
  Clock& clock_;
  ClockSeedSource clockSeeds_;
  std::unique_ptr<GameRecorder> recorder_;  // only while recording
  SeedSource& seeds_;
  std::filesystem::path recordPath_;
  RecordFile recordFile_;
  FrameOps ops_;
  int lagCount_ = 0;
  ShownFrameKey shownKey_;
  bool displayStarted_ = false;
  bool shownFullScreen_ = false;
};
