// The main window's design, its creation handler and the handlers it binds.
#include "app/main_form.h"

#include <cstdio>

#include "app/about_box.h"
#include "app/game_recorder.h"
#include "app/name_dialog.h"
#include "display/embedded_assets.h"
#include "display/image_catalogue.h"
#include "display/overlay.h"
#include "display/field_sprites.h"
#include "display/frame_hash.h"
#include "game/settlement.h"
#include "input/keyboard.h"
#include "input/pointer_controls.h"
#include "platform/ui/application.h"
#include "platform/system/clock.h"
#include "storage/record_file.h"

TMainForm::TMainForm(GameState& state, const ProgramSeams& seams)
    : State(state),
      DXTimer(Application(), seams.clock ? *seams.clock : SystemClock()),
      DXSpriteEngine(DXDraw),
      ImageList(DXDraw),
      ScaleOption(seams.scale),
      IntegerScaleOption(seams.integerScale.value_or(false)),
      clock_(seams.clock ? *seams.clock : SystemClock()),
      clockSeeds_(clock_),
      recorder_(seams.recordGameTo.empty()
                    ? nullptr
                    : std::make_unique<GameRecorder>(seams.recordGameTo, seams.seeds ? *seams.seeds : clockSeeds_)),
      seeds_(recorder_ ? static_cast<SeedSource&>(*recorder_)
                       : seams.seeds ? *seams.seeds : static_cast<SeedSource&>(clockSeeds_)),
      recordPath_(seams.recordPath),
      recordFile_(seams.recordPath, seams.formerRecordPaths) {
  // Design.
  Caption = "Brimto!";
  ClientWidth = 640;
  ClientHeight = 480;
  borderStyle_ = bsSingle;
  BorderIcons = 0;
  Position = poScreenCenter;
  KeyPreview = true;
  Color = clBlack;

  Label1 = Add<TLabel>();
  Label1->Caption = "Label1";
  Label1->Visible = false;

  DXDraw.SetOwner(this);
  DXDraw.SetClock(&clock_);
  DXDraw.IntegerScale = IntegerScaleOption;
  SetDisplay(&DXDraw);
  DXDraw.OnInitialize = [this] { DXDrawInitialize(); };
  DXDraw.OnFinalize = [this] { DXDrawFinalize(); };
  DXDraw.OnMouseMove = [this](TShiftState s, int x, int y) { DXDrawMouseMove(s, x, y); };
  DXDraw.OnMouseDown = [this](TMouseButton b, TShiftState s, int x, int y) { DXDrawMouseDown(b, s, x, y); };

  DXTimer.Interval = 0;
  DXTimer.OnTimer = [this](int lag) { DXTimerTimer(lag); };
  DXTimer.OnActivate = [this] { DXTimerActivate(); };
  DXTimer.OnDeactivate = [this] { DXTimerDeactivate(); };
  Application().OnActivate = [this] { DXTimer.AppActivated(); };
  Application().OnDeactivate = [this] { DXTimer.AppDeactivated(); };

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
  BindFrameOps();

  // The timer runs from the moment the design is loaded; its ticks wait for the display.
  DXTimer.SetEnabled(true);
  // The creation handler runs inside construction; an error ends it and is shown, and start-up goes on.
  Application().Guard([this] { FormCreate(); });
}

bool ClockSeedSource::PerformanceCounter(std::uint64_t& value) { return clock_.PerformanceCounter(value); }

std::uint32_t ClockSeedSource::Milliseconds() { return clock_.Milliseconds(); }

TMainForm::~TMainForm() {
  DXTimer.SetEnabled(false);
  if (recorder_) {
    try {
      recorder_->Finish(recordPath_);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brimto: %s\n", e.what());
    }
  }
  Application().OnActivate = nullptr;
  Application().OnDeactivate = nullptr;
}

void TMainForm::BindFrameOps() {
  ops_.CanDraw = [this] {
    const bool canDraw = DXDraw.CanDraw();
    if (recorder_ && canDraw) recorder_->Tick(lagCount_);
    return canDraw;
  };
  ops_.Move = [this](int lag) { DXSpriteEngine.Move(lag); };
  ops_.Dead = [this] { DXSpriteEngine.Dead(); };
  ops_.Clear = [this] {
    // The frame is drawn anew; where the road covers the whole surface a clear would change no pixel.
    DXDraw.BeginFrame();
    if (!DXSpriteEngine.Engine().SurfaceCovered()) DXDraw.BackSurface()->Fill(0);
  };
  ops_.Draw = [this] { DXSpriteEngine.Draw(); };
  ops_.Settle = [this] {
    SettlementActions actions;
    actions.ShowMessage = [this](const AnsiString& text) {
      if (recorder_) recorder_->MessageOpened(text);
      Application().ShowMessage(text);
      if (recorder_) recorder_->ModalClosed();
    };
    actions.CloseMainWindow = [this] {
      if (recorder_) recorder_->Close();
      Close();
    };
    actions.PlayerName = [this] {
      if (recorder_) recorder_->PlayerName(Label1->Caption);
      return Label1->Caption;
    };
    actions.WriteRecord = [this](const AnsiString& name, std::int32_t money) {
      // Another copy of the game may have stored a better record meanwhile: that one stays, and shows.
      if (auto kept = recordFile_.Write(name, money)) {
        State.RecordName = kept->Name;
        State.RecordMoney = kept->Money;
      }
    };
    // The settlement's message boxes run ticks of their own; this tick then draws its overlay over the last
    // of their frames, a frame no key describes, also when the settlement fails.
    struct ForgetShownKey {
      ShownFrameKey& key;
      ~ForgetShownKey() { key.Forget(); }
    } forget{shownKey_};
    SettleRace(State, actions);
    if (recorder_) recorder_->Race(State.Winner, State.Money);
  };
  ops_.MainFormVisible = [this] {
    const bool visible = Visible();
    if (recorder_ && !visible) recorder_->Hidden();
    return visible;
  };
  ops_.Overlay = [this] {
    SurfaceOverlaySink sink(ImageList, *DXDraw.BackSurface(), DXDraw.Canvas());
    DrawOverlay(State, Client(), sink);
  };
  ops_.HidePointer = [this] { DXDraw.Cursor = crNone; };
  ops_.Present = [this] {
    if (recorder_) recorder_->Frame(FrameHash(*DXDraw.BackSurface()));
    if (DXDraw.Flip()) shownKey_.NextPresented();
  };
  ops_.FrameUnchanged = [this] {
    BuildFrameKey(shownKey_.Next(), State, Client(), DXSpriteEngine.Engine(), DXDraw.OutputGeneration());
    return shownKey_.NextIsShown();
  };
  ops_.KeepFrame = [this] {
    // The back surface still holds the frame on the screen: a recording sees one frame for every tick.
    if (recorder_) recorder_->Frame(FrameHash(*DXDraw.BackSurface()));
    DXDraw.FlipUnchanged();
  };
}

void TMainForm::FormCreate() {
  // Mended: a damaged or unreadable record file is reported, but the rest of the start-up still runs,
  // so the game starts with its money, its seed and its road.
  if (recorder_) recorder_->RecordFileBefore(recordPath_);
  try {
    recordFile_.ReadOrCreate(State.RecordName, State.RecordMoney);
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
  State.Money = 1000;
  State.FieldBuilt = false;
  Random.Randomize(seeds_);
  AdoptColorTable(ImageList, DXDraw);
  CreateRoad(DXSpriteEngine.Engine(), ImageList);
}

void TMainForm::FormActivate() {
  if (!BuildField(State, Field, DXSpriteEngine.Engine(), ImageList, Random, seeds_)) return;
  if (recorder_) recorder_->Activated();
  // The hand-over: the name dialog, modal; ticks keep running behind it.
  if (Form1) {
    if (recorder_) recorder_->ModalOpened("name");
    Form1->ShowModal();
    if (recorder_) recorder_->ModalClosed();
  }
  // The mode the last run ended in comes back once the player has been asked the name.
  if (RestoreFullScreen) {
    RestoreFullScreen = false;
    SwitchMode();
  }
}

void TMainForm::FormKeyDown(std::uint16_t& key, unsigned shift) {
  if (recorder_) recorder_->Key(key, shift);
  KeyCommands commands;
  commands.CloseMainWindow = [this] {
    if (recorder_) recorder_->Close();
    Close();
  };
  commands.SwitchDisplayMode = [this] { SwitchMode(); };
  commands.ShowAbout = [this] { ShowAboutBox(); };
  ::FormKeyDown(key, shift, State, Client(), commands);
}

void TMainForm::SwitchMode() {
  SwitchDisplayMode(ModeTarget());
  // Not reached when the display failed to come up: the mode the player last saw is the one kept.
  shownFullScreen_ = DXDraw.Options.Contains(doFullScreen);
}

DisplayModeTarget TMainForm::ModeTarget() {
  DisplayModeTarget t;
  t.FinalizeDisplay = [this] { DXDraw.Finalize(); };
  t.FullScreenOption = [this] { return DXDraw.Options.Contains(doFullScreen); };
  t.StorePlacement = [this] { StoreWindowPlacement(); };
  t.RestorePlacement = [this] { RestoreWindowPlacement(); };
  t.SetCursor = [this](int cursor) { DXDraw.Cursor = cursor; };
  t.SetBorderStyle = [this](TBorderStyle style) { SetBorderStyle(style); };
  t.SetFullScreenOption = [this](bool on) {
    if (on)
      DXDraw.Options.Include(doFullScreen);
    else
      DXDraw.Options.Exclude(doFullScreen);
  };
  t.InitializeDisplay = [this] { DXDraw.Initialize(); };
  return t;
}

void TMainForm::DXTimerTimer(int lagCount) {
  lagCount_ = lagCount;
  ::DXTimerTimer(State, ops_, lagCount);
}

void TMainForm::DXDrawInitialize() { DXTimer.SetEnabled(true); }

void TMainForm::DXDrawFinalize() { DXTimer.SetEnabled(false); }

void TMainForm::DXTimerActivate() { SetCaption(Application().Title); }

void TMainForm::DXTimerDeactivate() { SetCaption(Application().Title + ""); }

ClientSize TMainForm::Client() const { return {ClientWidth, ClientHeight}; }

void TMainForm::DXDrawMouseMove(TShiftState, int x, int y) {
  if (recorder_) recorder_->PointerMove(x, y);
  ::DXDrawMouseMove(State, Client(), x, y);
}

void TMainForm::DXDrawMouseDown(TMouseButton, TShiftState, int x, int y) {
  // Every button acts as the left one.
  if (recorder_) recorder_->PointerDown(x, y);
  ::DXDrawMouseDown(State, Client(), x, y, [this] { ShowAboutBox(); });
}

void TMainForm::ShowAboutBox() {
  if (!AboutBox) return;
  if (recorder_) recorder_->ModalOpened("about");
  AboutBox->ShowModal();
  if (recorder_) recorder_->ModalClosed();
}
