// The frame tick.
#include "scene/frame_loop.h"

namespace brimto {

void SlidePanels(ScreenState& screen, bool racing) {
  if (racing && screen.PanelShift < PanelShiftMax) {
    screen.PanelShift += PanelShiftStep;
  } else if (!racing && screen.PanelShift > 0) {
    screen.PanelShift -= PanelShiftStep;
  }
}

void RunFrameTick(Game& game, ScreenState& screen, FrameOps& ops, int lagCount) {
  if (!ops.CanDraw()) return;
  ops.Move(lagCount);
  ops.Dead();
  // A frame drawn from what the screen's frame was drawn from would come out the same, pixel for pixel:
  // it is not cleared, drawn or sent again. Settlement, the start hold and the slide still run.
  const bool unchanged = ops.FrameUnchanged();
  if (!unchanged) {
    ops.Clear();
    ops.Draw();
  }
  // A race that finished in this tick's move is settled before its frame is shown.
  if (game.FinishPending()) ops.Settle();
  if (ops.MainFormVisible()) {
    game.CountHoldTick();
    SlidePanels(screen, game.State().Racing);
  }
  if (!unchanged) {
    // The standings are ranked for the frame that shows them.
    game.RankStandings();
    ops.Overlay();
  }
  ops.HidePointer();
  if (unchanged)
    ops.KeepFrame();
  else
    ops.Present();
}

}  // namespace brimto
