// The frame tick.
#include "display/frame_loop.h"

void SlidePanels(GameState& state) {
  if (state.Racing) {
    ++state.HoldTicks;
    if (state.HoldTicks >= HoldTicksPerStart) {
      state.HoldTicks = 0;
      state.StartHold = false;
    }
  }
  if (state.Racing && state.PanelShift < PanelShiftMax) {
    state.PanelShift += PanelShiftStep;
  } else if (!state.Racing && state.PanelShift > 0) {
    state.PanelShift -= PanelShiftStep;
  }
}

void DXTimerTimer(GameState& state, const FrameOps& ops, int lagCount) {
  if (!ops.CanDraw()) return;
  ops.Move(lagCount);
  ops.Dead();
  // A frame drawn from what the screen's frame was drawn from would come out the same, pixel for pixel:
  // it is not cleared, drawn or sent again. Settlement and the slide still run.
  const bool unchanged = ops.FrameUnchanged && ops.FrameUnchanged();
  if (!unchanged) {
    ops.Clear();
    ops.Draw();
  }
  // A race that finished in this tick's move pass is settled before its frame is shown.
  if (state.FinishPending) ops.Settle();
  if (ops.MainFormVisible()) SlidePanels(state);
  if (!unchanged) ops.Overlay();
  ops.HidePointer();
  if (unchanged)
    ops.KeepFrame();
  else
    ops.Present();
}
