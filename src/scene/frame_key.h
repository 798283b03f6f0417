// The key of a frame: everything the tick draws it from, so that an unchanged frame need not be drawn again.
#pragma once

#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "game/layout.h"
#include "game/screen_state.h"

namespace brimto {

class TSprite;

using FrameKey = std::vector<std::uint64_t>;

// Fills `key` (reusing its storage) from the game state and the screen's state the overlay reads (the
// standings before this frame's ranking among them), the client size it lays out for, the sprite tree from its root
// (view offset; each sprite's place, image and pattern) and the display's output generation, which moves whenever the
// screen no longer shows the last frame.
void BuildFrameKey(FrameKey& key, const GameState& state, const ScreenState& screen, ClientSize client,
                   const TSprite& root, std::uint64_t outputGeneration);

// The key of the frame on the screen.
class ShownFrameKey {
 public:
  // Where the key of the frame about to be drawn is built.
  FrameKey& Next() { return next_; }
  // The screen already shows a frame drawn from the next key.
  bool NextIsShown() const { return known_ && next_ == shown_; }
  // The frame of the next key reached the screen.
  void NextPresented();
  // The screen is about to show a frame no key describes: a tick that drew over the frames of the ticks
  // nested inside its settlement.
  void Forget();

 private:
  FrameKey next_, shown_;
  bool known_ = false;
  bool forgetNext_ = false;
};

}  // namespace brimto
