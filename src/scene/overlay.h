// The overlay drawn over the field each frame: panels, their texts, the standings list and the pointer.
#pragma once

#include <string_view>

#include "game/game_state.h"
#include "game/layout.h"
#include "game/screen_state.h"
#include "toolkit/gfx/surface.h"
#include "platform/system/cp1251.h"

namespace brimto {

class TDXImageList;
class TCanvas;

// Where the overlay draws: images by catalogue name, and texts on the surface's canvas.
class OverlaySink {
 public:
  virtual ~OverlaySink() = default;
  virtual void Image(std::string_view name, int x, int y) = 0;
  virtual void TakeCanvas() = 0;
  virtual void Text(int points, TColor color, int x, int y, const AnsiString& text) = 0;
  virtual void ReleaseCanvas() = 0;
};

// Draws onto the display's back surface through the image list and the surface's canvas.
class SurfaceOverlaySink final : public OverlaySink {
 public:
  SurfaceOverlaySink(TDXImageList& images, Surface& surface, TCanvas& canvas)
      : images_(images), surface_(surface), canvas_(canvas) {}
  void Image(std::string_view name, int x, int y) override;
  void TakeCanvas() override;
  void Text(int points, TColor color, int x, int y, const AnsiString& text) override;
  void ReleaseCanvas() override;

 private:
  TDXImageList& images_;
  Surface& surface_;
  TCanvas& canvas_;
};

inline constexpr const char* OverlayFontName = "Times New Roman";

// The overlay's steps in their order, from the game's values and the screen's (the standings as the
// tick ranked them for this frame).
void DrawOverlay(const GameState& state, const ScreenState& screen, ClientSize client, OverlaySink& sink);

}  // namespace brimto
