// The game's screen as the end-to-end tests read it: where the panels rest in the frame and which picture shows.
#pragma once

#include <array>
#include <string>

#include "support/x_session.h"

namespace brimto {

namespace e2e {

struct Point {
  int x = 0, y = 0;
};

// Frame points well inside the hit areas of the 640x480 layout, taken from the game's own hit areas: the
// centre of each, and for the two arrows, which overlap, the middle of the part that is theirs alone.
namespace layout {
Point RacerPanel(int racer);
Point Start();
Point StakeUp();    // the stake-up arrow only
Point StakeDown();  // the stake-down arrow only
Point About();
inline constexpr Point kField{100, 300};  // over the road, where no panel is
// The stake's number in the stake panel (drawn at 40,20 in 30 points).
inline constexpr Geometry kStakeText{35, 18, 160, 48};
// The about box's OK button, in its client area.
inline constexpr Point kAboutOk{111 + 37, 180 + 12};
}  // namespace layout

// Pointer actions at frame points, through the frame's place on the screen.
void MoveTo(const XServer& x, const FrameView& view, Point framePoint);
void ClickAt(const XServer& x, const FrameView& view, Point framePoint);

// Moves the pointer to another spot of the field and waits until the screen shows the game's frame with
// the pointer image there. X delivers events in order, so everything sent before has then been handled and
// drawn: a check of "nothing changed" made after this sees the outcome, without sleeping on a guess.
// False when no new frame came within a few seconds (the pointer image shows only between races).
bool AwaitNextFrame(const XServer& x, const FrameView& view);

// What closing the settlement's message boxes found.
struct BoxesClosed {
  int count = 0;       // boxes closed with Enter
  bool stuck = false;  // a box that Enter did not close; the count ends there
};
// Waits for the settlement's message boxes (titled like the main window, which is not one of them) and
// closes each with Enter: the first may take a whole race to come, each further one comes at once.
BoxesClosed CloseMessageBoxes(const XServer& x, const std::string& mainWindow);

enum class PanelLook { Plain, Highlighted, Neither };
using RacerPanelLooks = std::array<PanelLook, 4>;  // racers 1..4
const char* ToString(PanelLook look);
std::string ToString(const RacerPanelLooks& looks);

class GameScreen {
 public:
  GameScreen();  // reads the game's panel pictures "c1" and "c0" from the assets

  // A 200x50 panel at its resting frame place: "c1" (plain), "c0" (highlighted) or neither (slid away, covered).
  PanelLook PanelAt(const Image& shot, const FrameView& view, Point framePlace) const;
  PanelLook RacerPanel(const Image& shot, const FrameView& view, int racer) const;
  RacerPanelLooks RacerPanels(const Image& shot, const FrameView& view) const;
  PanelLook StartPanel(const Image& shot, const FrameView& view) const;

 private:
  Image plain_, highlighted_;
};

}  // namespace e2e

}  // namespace brimto
