// The main window's design, its creation handler and the handlers it binds.
#include "app/main_form.h"

#include <cstdio>
#include <utility>

#include "app/about_box.h"
#include "app/name_dialog.h"
#include "scene/embedded_assets.h"
#include "scene/field_sprites.h"
#include "scene/frame_hash.h"
#include "scene/image_catalogue.h"
#include "scene/overlay.h"
#include "game/settlement.h"
#include "input/keyboard.h"
#include "input/pointer_controls.h"
#include "platform/system/clock.h"
#include "platform/system/window_system.h"
#include "toolkit/ui/application.h"
#include "storage/record_file.h"

namespace brimto {

TMainForm::TMainForm(GameState& state, const ProgramSeams& seams)
    : DXTimer(Application(), seams.clock ? *seams.clock : SystemClock()),
      DXSpriteEngine(DXDraw),
      ImageList(DXDraw),
      ScaleOption(seams.scale),
      IntegerScaleOption(seams.integerScale.value_or(false)),
      state_(state),
      clock_(seams.clock ? *seams.clock : SystemClock()),
      clockSeeds_(clock_),
      recorder_(MakeGameObserver(seams.recordGameTo)),
      observer_({recorder_.get(), seams.watch}),
      seeds_(seams.seeds ? *seams.seeds : static_cast<SeedSource&>(clockSeeds_), observer_),
      rules_(state, field_, random_, seeds_),
      recordPath_(seams.recordPath),
      recordFile_(seams.recordPath, seams.formerRecordPaths) {
  // Design.
  Caption = "Brimto!";
  ClientWidth = 640;
  ClientHeight = 480;
  borderStyle_ = TBorderStyle::Single;
  BorderIcons = 0;
  Position = TPosition::ScreenCenter;
  KeyPreview = true;
  Color = clBlack;

  DXDraw.SetOwner(this);
  DXDraw.SetClock(&clock_);
  DXDraw.IntegerScale = IntegerScaleOption;
  SetDisplay(&DXDraw);
  DXDraw.OnInitialize = [this] { DXDrawInitialize(); };
  DXDraw.OnFinalize = [this] { DXDrawFinalize(); };
  DXDraw.OnMouseMove = [this](TShiftState s, int x, int y) { DXDrawMouseMove(s, x, y); };
  DXDraw.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { DXDrawMouseDown(b, s, x, y); };

  // Another program may hold the record's folder for good: its lock is waited for a bounded time, and a wait in
  // the running game keeps the loop turning (ticks, paints, keys), as a modal loop does.
  LockWait lockWait;
  lockWait.clock = &clock_;
  lockWait.pause = [this](std::uint32_t ms) { PassWhileTheLockIsAwaited(ms); };
  recordFile_.SetLockWait(std::move(lockWait));

  DXTimer.Interval = 0;
  DXTimer.OnTimer = [this](int lag) { DXTimerTimer(lag); };
  DXTimer.OnActivate = [this] { DXTimerActivate(); };
  DXTimer.OnDeactivate = [this] { DXTimerDeactivate(); };
  Application().OnActivate = [this] { DXTimer.AppActivated(); };
  Application().OnDeactivate = [this] { DXTimer.AppDeactivated(); };
  // Where the windowing system ends full screen itself, the game follows into the window mode, as if the
  // player had pressed Alt+Enter.
  followModeId_ = Application().AddIdleHandler([this] {
    if (DXDraw.FullScreenTakenAway()) SwitchMode();
  });

  OnActivate = [this] { FormActivate(); };
  OnKeyDown = [this](std::uint16_t& key, unsigned shift) { FormKeyDown(key, shift); };
  // The display initialises itself the first time the window is shown.
  OnShow = [this] {
    if (DXDraw.AutoInitialize && !displayStarted_) {
      displayStarted_ = true;
      DXDraw.Initialize();
    }
  };
  // The pictures are part of the design.
  LoadImageCatalogue(ImageList, seams.language == Language::English ? "en" : "");
  if (const EmbeddedAsset* icon = FindEmbeddedAsset("icon256")) SetIcon(Surface::FromBmp(icon->Data, icon->Size));

  // The timer runs from the moment the design is loaded; its ticks wait for the display.
  DXTimer.SetEnabled(true);
  // The creation handler runs inside construction; an error ends it and is shown, and start-up goes on. The
  // application knows this as its main window first, so where the windows share its surface such a box is
  // drawn inside it too.
  Application().CreateForm(this);
  Application().Guard([this] { FormCreate(); });
}

bool ClockSeedSource::PerformanceCounter(std::uint64_t& value) { return clock_.PerformanceCounter(value); }

std::uint32_t ClockSeedSource::Milliseconds() { return clock_.Milliseconds(); }

bool ObservedSeedSource::PerformanceCounter(std::uint64_t& value) {
  const bool has = seeds_.PerformanceCounter(value);
  if (has) observer_.SeedRead(value);
  return has;
}

std::uint32_t ObservedSeedSource::Milliseconds() {
  const std::uint32_t ms = seeds_.Milliseconds();
  observer_.MillisecondsRead(ms);
  return ms;
}

TMainForm::~TMainForm() {
  DXTimer.SetEnabled(false);
  try {
    observer_.Finished(recordPath_);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brimto: %s\n", e.what());
  }
  Application().OnActivate = nullptr;
  Application().OnDeactivate = nullptr;
  Application().RemoveIdleHandler(followModeId_);
}

bool TMainForm::MainFrameOps::CanDraw() {
  const bool canDraw = form_.DXDraw.CanDraw();
  if (canDraw) form_.observer_.Tick(form_.lagCount_);
  return canDraw;
}

void TMainForm::MainFrameOps::Move(int lagCount) { MoveField(form_.rules_, form_.DXSpriteEngine, lagCount); }

void TMainForm::MainFrameOps::Dead() { form_.DXSpriteEngine.Dead(); }

bool TMainForm::MainFrameOps::FrameUnchanged() {
  BuildFrameKey(form_.shownKey_.Next(), form_.state_, form_.screen_, form_.Client(), form_.DXSpriteEngine.Engine(),
                form_.DXDraw.OutputGeneration());
  return form_.shownKey_.NextIsShown();
}

void TMainForm::MainFrameOps::Clear() {
  // The frame is drawn anew; where the road covers the whole surface a clear would change no pixel.
  form_.DXDraw.BeginFrame();
  if (!form_.DXSpriteEngine.Engine().SurfaceCovered()) form_.DXDraw.BackSurface()->Fill(0);
}

void TMainForm::MainFrameOps::Draw() {
  form_.DXSpriteEngine.Draw();
  form_.observer_.FrameDrawn();
}

void TMainForm::MainFrameOps::Settle() {
  // The settlement's message boxes run ticks of their own; this tick then draws its overlay over the last
  // of their frames, a frame no key describes, also when the settlement fails.
  struct ForgetShownKey {
    ShownFrameKey& key;
    ~ForgetShownKey() { key.Forget(); }
  } forget{form_.shownKey_};
  form_.rules_.SettleRace(form_.settlementActions_);
  form_.observer_.RaceSettled(form_.state_.Winner, form_.state_.Money);
}

bool TMainForm::MainFrameOps::MainFormVisible() {
  const bool visible = form_.Visible();
  if (!visible) form_.observer_.MainWindowHidden();
  return visible;
}

void TMainForm::MainFrameOps::Overlay() {
  SurfaceOverlaySink sink(form_.ImageList, *form_.DXDraw.BackSurface(), form_.DXDraw.Canvas());
  DrawOverlay(form_.state_, form_.screen_, form_.Client(), sink);
}

void TMainForm::MainFrameOps::HidePointer() { form_.DXDraw.Cursor = crNone; }

void TMainForm::MainFrameOps::Present() {
  form_.observer_.FrameShown(*form_.DXDraw.BackSurface());
  if (form_.DXDraw.Flip()) form_.shownKey_.NextPresented();
}

void TMainForm::MainFrameOps::KeepFrame() {
  // The back surface still holds the frame on the screen: an observer sees one frame for every tick.
  form_.observer_.FrameShown(*form_.DXDraw.BackSurface());
  form_.DXDraw.FlipUnchanged();
}

void TMainForm::MainSettlementActions::ShowMessage(const AnsiString& text) {
  form_.observer_.MessageShown(text);
  Application().ShowMessage(text);
  form_.observer_.ModalClosed();
}

void TMainForm::MainSettlementActions::CloseMainWindow() { form_.CloseObserved(); }

void TMainForm::MainSettlementActions::WriteRecord(const AnsiString& name, std::int32_t money) {
  form_.observer_.NewRecord(name);
  // A settlement of a tick run while the write waits for the lock: the waiting write stores it, the higher one.
  if (form_.writingRecord_) {
    form_.pendingRecord_ = StoredRecord{name, money};
    return;
  }
  form_.writingRecord_ = true;
  struct Done {
    TMainForm& form;
    ~Done() {
      form.writingRecord_ = false;
      form.pendingRecord_.reset();
    }
  } done{form_};
  for (std::optional<StoredRecord> next = StoredRecord{name, money}; next;
       next = std::exchange(form_.pendingRecord_, {}))
    // Another copy of the game may have stored a better record meanwhile: that one stays, and shows.
    if (auto kept = form_.recordFile_.Write(next->Name, next->Money))
      form_.rules_.KeepStoredRecord(kept->Name, kept->Money);
}

void TMainForm::PassWhileTheLockIsAwaited(std::uint32_t ms) {
  // Before the window is up (the start-up's read) and once the game has ended there is no loop to keep.
  if (!Visible() || Application().Terminated()) {
    clock_.SleepMilliseconds(ms);
    return;
  }
  const std::uint32_t start = clock_.Milliseconds();
  do Application().HandleMessage();
  while (clock_.Milliseconds() - start < ms && !Application().Terminated());
}

void TMainForm::MainShellCommands::ShowAbout() {
  if (form_.AboutBox) form_.ShowModalObserved(*form_.AboutBox, "about");
}

void TMainForm::MainShellCommands::CloseMainWindow() { form_.CloseObserved(); }

void TMainForm::MainShellCommands::SwitchDisplayMode() { form_.SwitchMode(); }

void TMainForm::MainDisplayModeTarget::FinalizeDisplay() { form_.DXDraw.Finalize(); }
bool TMainForm::MainDisplayModeTarget::FullScreenOption() {
  return form_.DXDraw.Options.Contains(TDXDrawOption::FullScreen);
}
void TMainForm::MainDisplayModeTarget::StorePlacement() { form_.StoreWindowPlacement(); }
void TMainForm::MainDisplayModeTarget::RestorePlacement() { form_.RestoreWindowPlacement(); }
void TMainForm::MainDisplayModeTarget::SetCursor(int cursor) { form_.DXDraw.Cursor = cursor; }
void TMainForm::MainDisplayModeTarget::SetBorderStyle(TBorderStyle style) { form_.SetBorderStyle(style); }
void TMainForm::MainDisplayModeTarget::SetFullScreenOption(bool on) {
  if (on)
    form_.DXDraw.Options.Include(TDXDrawOption::FullScreen);
  else
    form_.DXDraw.Options.Exclude(TDXDrawOption::FullScreen);
}
void TMainForm::MainDisplayModeTarget::InitializeDisplay() { form_.DXDraw.Initialize(); }

void TMainForm::ShowModalObserved(TForm& form, const std::string& what) {
  observer_.ModalOpened(what);
  form.ShowModal();
  observer_.ModalClosed();
}

void TMainForm::CloseObserved() {
  observer_.Closing();
  Close();
}

void TMainForm::FormCreate() {
  // Mended: a damaged or unreadable record file is reported, but the rest of the start-up still runs,
  // so the game starts with its money, its seed and its road. The record keeps what was read before
  // the failure.
  observer_.Starting(recordPath_);
  AnsiString recordName;
  std::int32_t recordMoney = 0;
  try {
    recordFile_.ReadOrCreate(recordName, recordMoney);
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
  rules_.NewRun(recordName, recordMoney);
  AdoptColorTable(ImageList, DXDraw);
  CreateRoad(DXSpriteEngine.Engine(), ImageList);
}

void TMainForm::FormActivate() {
  if (!BuildField(rules_, DXSpriteEngine.Engine(), ImageList)) return;
  observer_.FieldBuilt();
  // The hand-over: the name dialog, modal; ticks keep running behind it.
  if (Form1) ShowModalObserved(*Form1, "name");
  // The mode the last run ended in comes back once the player has been asked the name.
  if (RestoreFullScreen) {
    RestoreFullScreen = false;
    SwitchMode();
  }
}

void TMainForm::FormKeyDown(std::uint16_t& key, unsigned shift) {
  observer_.KeyPressed(key, shift);
  RunKeyCommands(key, shift, rules_, Client(), shellCommands_);
}

void TMainForm::SwitchMode() {
  SwitchDisplayMode(modeTarget_);
  // Not reached when the display failed to come up: the mode the player last saw is the one kept.
  shownFullScreen_ = DXDraw.Options.Contains(TDXDrawOption::FullScreen);
}

void TMainForm::DXTimerTimer(int lagCount) {
  observer_.TimerTicked(lagCount);
  lagCount_ = lagCount;
  screen_.PointerShown = !(WindowsShareOneSurface() && BehindModal());
  RunFrameTick(rules_, screen_, frameOps_, lagCount);
}

void TMainForm::DXDrawInitialize() {
  DXTimer.SetEnabled(true);
  observer_.DisplayInitialized();
}

void TMainForm::DXDrawFinalize() {
  DXTimer.SetEnabled(false);
  observer_.DisplayFinalized();
}

void TMainForm::DXTimerActivate() { SetCaption(Application().Title); }

void TMainForm::DXTimerDeactivate() { SetCaption(Application().Title + ""); }

ClientSize TMainForm::Client() const { return {ClientWidth, ClientHeight}; }

void TMainForm::DXDrawMouseMove(TShiftState, int x, int y) {
  observer_.PointerMoved(x, y);
  TrackPointer(screen_, state_, Client(), x, y);
}

void TMainForm::DXDrawMouseDown(TMouseButton, TShiftState, int x, int y) {
  // Every button acts as the left one.
  observer_.PointerPressed(x, y);
  PressPanels(rules_, shellCommands_, Client(), x, y);
}

}  // namespace brimto
