// One frame tick in its fixed order, and the panel slide.
#pragma once

#include "game/game.h"
#include "game/screen_state.h"

namespace brimto {

// The steps of a tick that are not the rules': the display, the sprites and the main window.
class FrameOps {
 public:
  virtual ~FrameOps() = default;
  // The display can draw; a tick that cannot does nothing at all.
  virtual bool CanDraw() = 0;
  // The racers' step of the rules and the sprites' move pass that shows them (MoveField).
  virtual void Move(int lagCount) = 0;
  virtual void Dead() = 0;
  // True when this frame would be drawn from exactly what the frame on the screen was drawn from. Such a
  // frame is not drawn at all, and KeepFrame runs in place of Present.
  virtual bool FrameUnchanged() { return false; }
  virtual void Clear() = 0;
  virtual void Draw() = 0;
  // The rules' settlement of the race that has just finished, with the main window's actions.
  virtual void Settle() = 0;
  virtual bool MainFormVisible() = 0;
  virtual void Overlay() = 0;
  virtual void HidePointer() = 0;
  virtual void Present() = 0;
  virtual void KeepFrame() {}
};

constexpr int PanelShiftMax = 200;
constexpr int PanelShiftStep = 5;

// One step of the panels' slide: out of view while a race runs, back in between races.
void SlidePanels(ScreenState& screen, bool racing);

// The frame tick: move, dead, clear, draw, settle, start hold and slide, ranking and overlay, pointer, present.
void RunFrameTick(Game& game, ScreenState& screen, FrameOps& ops, int lagCount);

}  // namespace brimto
