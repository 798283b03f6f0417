// The main window: it owns the display, the frame timer, the sprite engine, the input and the image list,
// and binds their events to the game's handlers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <vector>
#include "app/game_observer.h"
#include "scene/frame_key.h"
#include "scene/frame_loop.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/layout.h"
#include "game/race_field.h"
#include "game/random.h"
#include "game/screen_state.h"
#include "game/seed_source.h"
#include "game/settlement.h"
#include "input/commands.h"
#include "input/keyboard.h"
#include "toolkit/gfx/dxdraw.h"
#include "toolkit/gfx/dximagelist.h"
#include "toolkit/gfx/sprites.h"
#include "platform/system/language.h"
#include "toolkit/ui/controls.h"
#include "toolkit/ui/dxtimer.h"
#include "toolkit/ui/forms.h"
#include "storage/record_file.h"

namespace brimto {

class Clock;
class TForm1;
class TAboutBox;

// What the program takes from outside: the clock, the reseeds' source, the record file's place and the
// display options of the command line.
struct ProgramSeams {
  Clock* clock = nullptr;       // the frame timer's and the display's; the system clock when null
  SeedSource* seeds = nullptr;  // the generator's reseeds; the clock's counter when null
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
  // Told everything the recorder is, after it (a caller's own watch on the game); none when null.
  GameObserver* watch = nullptr;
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

// A seed source whose every value read is told to the game's observer.
class ObservedSeedSource final : public SeedSource {
 public:
  ObservedSeedSource(SeedSource& seeds, GameObserver& observer) : seeds_(seeds), observer_(observer) {}
  bool PerformanceCounter(std::uint64_t& value) override;
  std::uint32_t Milliseconds() override;

 private:
  SeedSource& seeds_;
  GameObserver& observer_;
};

class TMainForm : public TDXForm {
 public:
  TMainForm(GameState& state, const ProgramSeams& seams);
  ~TMainForm() override;

  // Components, in design order.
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
  // The game's rules over the game state, the field and the generator, which only they change.
  Game& Rules() { return rules_; }
  // What the screen shows beside the rules (the pointer, the hover, the panels' slide), to look at: the
  // pointer handlers and the frame tick change it.
  const ScreenState& ScreenView() const { return screen_; }
  // The frame tick's steps bound to this window's components.
  FrameOps& Ops() { return frameOps_; }
  // The display-mode switch bound to this window and its display.
  DisplayModeTarget& ModeTarget() { return modeTarget_; }
  // The client size the game computes its layout with: the frame's own, whatever the window's size.
  ClientSize Client() const;
  Clock& GetClock() const { return clock_; }

 protected:
  bool PaintsControls() const override { return false; }

 private:
  // The frame tick's steps on the display, the sprite engine and this window.
  class MainFrameOps final : public FrameOps {
   public:
    explicit MainFrameOps(TMainForm& form) : form_(form) {}
    bool CanDraw() override;
    void Move(int lagCount) override;
    void Dead() override;
    bool FrameUnchanged() override;
    void Clear() override;
    void Draw() override;
    void Settle() override;
    bool MainFormVisible() override;
    void Overlay() override;
    void HidePointer() override;
    void Present() override;
    void KeepFrame() override;

   private:
    TMainForm& form_;
  };
  // What the settlement does outside the game: message boxes, the close, the record file.
  class MainSettlementActions final : public SettlementActions {
   public:
    explicit MainSettlementActions(TMainForm& form) : form_(form) {}
    void ShowMessage(const AnsiString& text) override;
    void CloseMainWindow() override;
    void WriteRecord(const AnsiString& name, std::int32_t money) override;

   private:
    TMainForm& form_;
  };
  // What clicks and keys ask of the windows.
  class MainShellCommands final : public ShellCommands {
   public:
    explicit MainShellCommands(TMainForm& form) : form_(form) {}
    void ShowAbout() override;
    void CloseMainWindow() override;
    void SwitchDisplayMode() override;

   private:
    TMainForm& form_;
  };
  // The display-mode switch on this window and its display.
  class MainDisplayModeTarget final : public DisplayModeTarget {
   public:
    explicit MainDisplayModeTarget(TMainForm& form) : form_(form) {}
    void FinalizeDisplay() override;
    bool FullScreenOption() override;
    void StorePlacement() override;
    void RestorePlacement() override;
    void SetCursor(int cursor) override;
    void SetBorderStyle(TBorderStyle style) override;
    void SetFullScreenOption(bool fullScreen) override;
    void InitializeDisplay() override;

   private:
    TMainForm& form_;
  };

  // A modal window, told to the observer before it opens and after it closes.
  void ShowModalObserved(TForm& form, const std::string& what);
  void CloseObserved();
  // One pass of about `ms` while the record's folder lock is awaited.
  void PassWhileTheLockIsAwaited(std::uint32_t ms);

  GameState& state_;
  RaceField field_;
  RandomGenerator random_;
  ScreenState screen_;
  Clock& clock_;
  ClockSeedSource clockSeeds_;
  std::unique_ptr<GameObserver> recorder_;  // the recorder, or one that does nothing
  GameObservers observer_;                  // the recorder, then the seams' watcher
  ObservedSeedSource seeds_;                // the seams' seeds, or the clock's counter, told to the observer
  Game rules_;
  std::filesystem::path recordPath_;
  RecordFile recordFile_;
  bool writingRecord_ = false;                 // a record write is under way (it may be waiting for the lock)
  std::optional<StoredRecord> pendingRecord_;  // a record settled meanwhile, for that write to store
  MainFrameOps frameOps_{*this};
  MainSettlementActions settlementActions_{*this};
  MainShellCommands shellCommands_{*this};
  MainDisplayModeTarget modeTarget_{*this};
  int lagCount_ = 0;
  ShownFrameKey shownKey_;
  bool displayStarted_ = false;
  bool shownFullScreen_ = false;
  int followModeId_ = 0;  // the idle handler that follows a full screen ended by the windowing system
};

}  // namespace brimto
