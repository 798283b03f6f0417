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
  ops.PollInput();
  ops.Move(lagCount);
  ops.Dead();
  ops.Clear();
  ops.Draw();
  // A race that finished in this tick's move pass is settled before its frame is shown.
  if (state.FinishPending) ops.Settle();
  if (ops.MainFormVisible()) SlidePanels(state);
  ops.Overlay();
  ops.HidePointer();
  ops.Present();
}
