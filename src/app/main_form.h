// The main window: it owns the display, the frame timer, the sprite engine, the input and the image list,
// and binds their events to the game's handlers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "display/frame_key.h"
#include "display/frame_loop.h"
#include "game/game_state.h"
#include "game/layout.h"
#include "game/random.h"
#include "platform/controls.h"
#include "platform/dxdraw.h"
#include "platform/dximagelist.h"
#include "platform/dxtimer.h"
#include "platform/forms.h"
#include "platform/sprites.h"

class Clock;
class TForm1;
class TAboutBox;

// What the program takes from outside: the clock and the record file's place.
struct ProgramSeams {
  Clock* clock = nullptr;  // the system clock when null
  std::filesystem::path recordPath;
};

class TMainForm : public TDXForm {
 public:
  TMainForm(GameState& state, const ProgramSeams& seams);
  ~TMainForm() override;

  GameState& State;
  RandomGenerator Random;

  // Components, in design order.
  TLabel* Label1 = nullptr;
  TDXDraw DXDraw;
  TDXTimer DXTimer;
  TDXSpriteEngine DXSpriteEngine;
  TDXInput DXInput;
  TDXImageList ImageList;

  TForm1* Form1 = nullptr;
  TAboutBox* AboutBox = nullptr;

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
  std::filesystem::path recordPath_;
  FrameOps ops_;
  ShownFrameKey shownKey_;
  bool displayStarted_ = false;
};
