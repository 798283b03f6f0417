// The display: a 640x481 RGB565 back surface presented in the main window or full screen.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "toolkit/gfx/display_owner.h"
#include "toolkit/gfx/frame_log.h"
#include "toolkit/gfx/frame_scaler.h"
#include "toolkit/gfx/surface.h"
#include "toolkit/gfx/text.h"
#include "platform/system/shift_state.h"

struct SDL_Rect;

namespace brimto {

class Clock;

enum class TDXDrawOption { FullScreen, WaitVBlank, Flip };

class TDXDrawOptions {
 public:
  TDXDrawOptions() = default;
  TDXDrawOptions(std::initializer_list<TDXDrawOption> list) {
    for (auto o : list) Include(o);
  }
  bool Contains(TDXDrawOption o) const { return (bits_ >> static_cast<unsigned>(o)) & 1u; }
  void Include(TDXDrawOption o) { bits_ |= 1u << static_cast<unsigned>(o); }
  void Exclude(TDXDrawOption o) { bits_ &= ~(1u << static_cast<unsigned>(o)); }
  bool operator==(const TDXDrawOptions&) const = default;

 private:
  unsigned bits_ = 0;
};

enum class TDXDrawNotifyType { Initialize, Finalize, Restore };

// Pointer shapes the display can show over its area.
constexpr int crDefault = 0;
constexpr int crNone = -1;

// Where the frame lands inside an output area: scaled to fit, aspect kept, centred.
struct FrameFit {
  int X = 0, Y = 0, W = 0, H = 0;
  bool operator==(const FrameFit&) const = default;
};
// With wholeFactors, only whole multiples of the frame's size (the rest of the area stays border);
// an area smaller than the frame still gets the frame shrunk to fit.
FrameFit FitFrame(int outputWidth, int outputHeight, int frameWidth, int frameHeight, bool wholeFactors = false);
// What of the window surface goes to the windowing system for a new frame whose bars the screen already shows:
// the fitted frame's rows across the whole width. The X server's shared-memory put sends whole rows straight to
// the window; a narrower rectangle goes through a scratch picture and a copy of an area, which costs it about half
// as much again for each pixel, so the wider put costs it no more (a ready 1440 x 1080 frame in 1920 x 1080 on
// Xvfb: 12-16 % less; 1280 x 960: the same). That choice is made in the server's shared extension code, so Xorg
// and XWayland take the put the same way.
FrameFit ShownRows(const FrameFit& fit, int outputWidth);

// How a frame is scaled to its size on the screen ("sharp bilinear"): first by a whole factor with
// nearest-neighbour, then, where that is not yet the size, by the rest with linear filtering.
struct FrameScaling {
  int WholeFactor = 1;  // nearest-neighbour step; 1 when the frame is not enlarged that far
  bool Linear = false;  // a linear step to the final size follows
  bool operator==(const FrameScaling&) const = default;
};
FrameScaling PlanFrameScaling(int shownWidth, int shownHeight, int frameWidth, int frameHeight);
// Maps a point of the output area back to frame pixels (points in the bars fall outside the frame).
void OutputToFrame(const FrameFit& fit, int frameWidth, int frameHeight, int outX, int outY, int& frameX, int& frameY);

// Whether a window's client area of this size covers a screen of that size, in both directions (a full
// screen the desktop has not given yet leaves one of them short).
bool ClientCoversScreen(int clientWidth, int clientHeight, int screenWidth, int screenHeight);

class TDXDraw {
 public:
  TDXDraw();
  ~TDXDraw();
  TDXDraw(const TDXDraw&) = delete;
  TDXDraw& operator=(const TDXDraw&) = delete;

  // Design settings.
  TDXDrawOptions Options{TDXDrawOption::WaitVBlank, TDXDrawOption::Flip};
  // On the software renderer, a frame at its own size is widened straight into the window's surface
  // rather than uploaded to a texture and copied (off only to measure the two against each other).
  bool PresentStraightToWindow = true;
  int SurfaceWidth = 640;
  int SurfaceHeight = 481;
  bool AutoInitialize = true;
  int Cursor = crDefault;
  // Scale the frame by whole factors only, leaving borders around it.
  bool IntegerScale = false;
  // Where the linear step of the scaling runs: on the processor for SDL's software renderer (whose own
  // filtering is several times slower), in the renderer otherwise. Tests choose.
  enum class LinearStep { Auto, Processor, Renderer };
  LinearStep LinearScaling = LinearStep::Auto;

  // Events.
  std::function<void()> OnInitialize;
  std::function<void()> OnFinalize;
  std::function<void(TMouseButton, TShiftState, int, int)> OnMouseDown;
  std::function<void(TShiftState, int, int)> OnMouseMove;

  // The window the display fills; with none, the display is a surface only (tests, benchmarks).
  void SetOwner(DisplayOwner* window) { owner_ = window; }
  DisplayOwner* Owner() const { return owner_; }
  void SetClock(Clock* clock) { clock_ = clock; }

  // Brings the display up in the mode Options ask for; throws on failure (the display stays down).
  void Initialize();
  void Finalize();
  bool Initialized() const { return initialized_; }
  // The display is up in full screen, but the windowing system has taken the window out of it on its own
  // (the browser's Esc): the owner should switch to the window mode.
  bool FullScreenTakenAway() const;
  // True only when the display is up, not busy and its surfaces are usable.
  bool CanDraw();
  Surface* BackSurface() { return back_.get(); }
  // The back surface's one text canvas, kept between frames.
  TCanvas& Canvas() { return canvas_; }
  TRect SurfaceRect() const { return {0, 0, SurfaceWidth, SurfaceHeight}; }
  // The frame about to be drawn covers the whole back surface anew (cleared or drawn over): the frame on
  // the screen may go into the other buffer by a swap, so no shown frame is ever copied. Until this is
  // called, the back surface keeps what it holds, the frame last shown included.
  void BeginFrame();
  // Shows the top 640x480 of the back surface, paced to the display's refresh; true when the screen then
  // shows it (sent now, or already there).
  bool Flip();
  // The back surface has not changed since the last Flip: nothing is sent, the pacing runs.
  void FlipUnchanged();
  // The owner's layers changed (a window inside the surface was drawn, moved, shown or hidden): the frame on
  // the screen is shown again at once with them over it, without pacing. While the display is down the
  // window is repainted with its last frame instead.
  // False when nothing could be shown (no display and no last frame).
  bool Recompose();

  // Components that follow the display's life (image list, sprite engine) register here.
  int RegisterNotifyEvent(std::function<void(TDXDrawNotifyType)> handler);
  void UnregisterNotifyEvent(int id);

  // The 256-entry colour table the display keeps (blue, green, red, 0 per entry).
  std::uint8_t ColorTable[256][4] = {};

  // Platform side: called by the owner window.
  void HandleLostSurfaces();
  // The window was uncovered or resized: the next frame is shown even if it did not change.
  void InvalidateOutput();
  // While the display is down (a failed mode switch) nothing draws: a window uncovered then (a box over
  // it closed) is painted again with the last frame it showed, fitted to its size, so it keeps no box.
  bool RepaintWhileDown();  // false when there was nothing to repaint
  // Frames actually sent to the screen.
  std::uint64_t PresentCount() const { return presents_; }
  // Frames shown or kept with their pacing wait: a loop that moves this waited for the screen.
  std::uint64_t PacedCount() const { return paced_; }
  // Moves whenever the screen stops showing what was last presented (initialised, restored, uncovered,
  // resized), so a frame key that holds it asks for a full redraw then.
  std::uint64_t OutputGeneration() const { return outputGeneration_; }
  FrameFit CurrentFit() const;
  struct Output;  // renderer state, platform-private

 private:
  void Notify(TDXDrawNotifyType type);
  void UpdateCursor();
  // One record of the frame statistics, when they were asked for.
  void LogFrame(FrameShown shown);
  // Records the back surface as the frame on the screen, with the rows it differs in from the one the screen
  // showed (all of them where that is not known); none when the screen already shows it.
  std::optional<FrameRows> KeepShownFrame(int outputWidth, int outputHeight);
  // Both show `frame` (the back surface, or the copy of the frame on the screen) with the owner's layers over
  // it. The window's surface is given only the rows that show `changed` where it holds the rest already.
  bool PresentToWindowSurface(const Surface& frame, int outputWidth, int outputHeight, int windowWidth,
                              int windowHeight, FrameRows changed = {});
  void PresentThroughRenderer(const Surface& frame, int outputWidth, int outputHeight, int windowWidth,
                              int windowHeight);
  // Draws the owner's layers through the renderer, scaled from window to output pixels.
  void RenderLayers(int outputWidth, int outputHeight, int windowWidth, int windowHeight);
  Clock& PacingClock() const;
  std::uint64_t RefreshPeriod() const;
  void Pace();
  void PaceAfterPresent(std::uint64_t presentStart);
  // Copies the uploaded frame onto dst (output pixels), scaled as PlanFrameScaling says.
  void CopyFrameScaled(const Surface& frame, const SDL_Rect& dst);
  // The linear case on the processor, straight from the frame; false when it is the renderer's.
  bool ScaleOnProcessor(const Surface& frame, const SDL_Rect& dst, int wholeFactor);
  DisplayOwner* owner_ = nullptr;
  Clock* clock_ = nullptr;
  std::unique_ptr<Surface> back_;
  // The frame on the screen, where it is: in shown_ (a swap or a copy put it there), still in back_ (sent
  // and not begun anew since; drawn over in place, unless BeginFrame swaps it away first), or nowhere.
  enum class ShownIn { None, Copy, Back };
  std::unique_ptr<Surface> shown_;
  ShownIn shownIn_ = ShownIn::None;
  bool begun_ = false;  // BeginFrame since the last Flip
  TCanvas canvas_;
  std::unique_ptr<Output> output_;
  bool initialized_ = false;
  std::uint64_t presents_ = 0;
  std::unique_ptr<Surface> lastFrame_;  // the frame on the screen when the display went down
  std::uint64_t paced_ = 0;
  FrameLog frameLog_;
  std::uint64_t outputGeneration_ = 0;
  bool busy_ = false;
  bool lost_ = false;
  std::map<int, std::function<void(TDXDrawNotifyType)>> notify_;
  int nextNotifyId_ = 1;
};

}  // namespace brimto
