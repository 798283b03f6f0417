// One frame tick in its fixed order, the panel slide and the start-hold count.
#pragma once

#include <functional>

#include "game/game_state.h"

// The operations a tick runs, bound by the main window to its components.
struct FrameOps {
  std::function<bool()> CanDraw;
  std::function<void(int lagCount)> Move;
  std::function<void()> Dead;
  std::function<void()> Clear;
  std::function<void()> Draw;
  std::function<void()> Settle;
  std::function<bool()> MainFormVisible;
  std::function<void()> Overlay;
  std::function<void()> HidePointer;
  std::function<void()> Present;
  // Optional: true when this frame would be drawn from exactly what the frame on the screen was drawn from.
  // Such a frame is not drawn at all, and KeepFrame runs in place of Present.
  std::function<bool()> FrameUnchanged;
  std::function<void()> KeepFrame;
};

constexpr int PanelShiftMax = 200;
constexpr int PanelShiftStep = 5;
constexpr int HoldTicksPerStart = 20;

// Counts a racing tick towards the end of the start hold, and slides the panels one step.
void SlidePanels(GameState& state);

// The frame tick: nothing at all unless the display can draw.
void DXTimerTimer(GameState& state, const FrameOps& ops, int lagCount);
