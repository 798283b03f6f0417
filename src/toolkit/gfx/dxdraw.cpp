// The display on an SDL renderer: back surface, present with vsync or self-pacing, full screen, lost surfaces.
#include "toolkit/gfx/dxdraw.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "toolkit/gfx/frame_pacer.h"
#include "toolkit/gfx/frame_scaler.h"
#include "toolkit/gfx/pixels.h"
#include "toolkit/gfx/window_mode_calls.h"
#include "platform/system/clock.h"
#include "platform/system/window_system.h"

namespace brimto {

struct TDXDraw::Output {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The frame enlarged by a whole factor, the source of the linear step; made when first needed.
  SDL_Texture* enlarged = nullptr;
  int enlargedFactor = 0;
  bool enlargeFailed = false;  // the renderer cannot draw into a texture: linear from the frame itself
  // The frame scaled on the processor, at the size it is shown.
  SDL_Texture* scaled = nullptr;
  int scaledWidth = 0, scaledHeight = 0;
  FrameScaler scaler;
  bool software = false;  // SDL's own software renderer, drawing into the window's surface
  // The window surface whose bars around the frame were last drawn; anything that may have drawn over
  // them (an expose, the renderer's own path) clears barsDrawn.
  bool barsDrawn = false;
  bool layersShown = false;  // the last present drew layers over the frame
  FrameFit shownFit;          // where the last present into the window's surface put the frame
  SDL_Surface* barsSurface = nullptr;
  int barsWidth = 0, barsHeight = 0;
  FramePacer pacer;
  // The output size the frame on the screen was shown at; stale after an expose or resize.
  int shownWidth = 0, shownHeight = 0;
  bool stale = true;
  void DropEnlarged() {
    if (enlarged) SDL_DestroyTexture(enlarged);
    enlarged = nullptr;
    enlargedFactor = 0;
    if (scaled) SDL_DestroyTexture(scaled);
    scaled = nullptr;
    scaledWidth = scaledHeight = 0;
  }
  ~Output() {
    DropEnlarged();
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
  }
};

namespace {
// A GL renderer that rasterises on the CPU costs several times what SDL's own software renderer does
// for one full-frame copy, and gives no real vertical blank either.
bool IsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::string(info.name).rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!glGetString) return false;
  const unsigned char* name = glGetString(0x1F01);  // GL_RENDERER
  if (!name) return false;
  const std::string renderer_name(reinterpret_cast<const char*>(name));
  return renderer_name.find("llvmpipe") != std::string::npos || renderer_name.find("softpipe") != std::string::npos ||
         renderer_name.find("Software") != std::string::npos;
}
// A hardware renderer is worth asking for only where a GPU can be reached; on Linux that takes a render
// node. Without one, the GL behind it would be a software rasteriser: slower than SDL's own software
// renderer for our one full-frame copy, with no real vertical blank, and tens of megabytes to load.
bool GpuReachable() {
#if defined(__linux__)
  std::error_code error;
  for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

// The renderer for the display, chosen up front: hardware with the vertical blank where a GPU is there
// and its GL is a real one, SDL's software renderer everywhere else.
SDL_Renderer* CreateDisplayRenderer(SDL_Window* window, bool vsync) {
  if (GpuReachable()) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? Uint32{SDL_RENDERER_PRESENTVSYNC} : 0u));
    if (renderer && !IsSoftwareGl(renderer)) return renderer;
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The shown rows of the back surface, widened to the window's 32-bit format.
void ExpandRgb565(const Surface& src, int rows, void* dst, int dstPitch) {
  const auto width = static_cast<std::size_t>(src.Width());
  for (int y = 0; y < rows; ++y) {
    const auto* in = reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(src.Pixels()) + y * src.Pitch());
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst) + y * dstPitch);
    WidenRgb565(in, out, width);
  }
}

// How long the desktop may take to give a full-screen window the whole screen.
constexpr Uint64 kFullScreenWaitMs = 500;

// The size the window's client area has on the screen now; SDL's own figure is the size it asked for.
void RealClientSize(SDL_Window* window, int& width, int& height) {
  if (!CurrentWindowSystem().RealClientSize(window, width, height)) SDL_GetWindowSize(window, &width, &height);
}

// Waits until the window covers its screen. Without a window manager on X11 nothing resizes it, and the
// frame would be drawn for a screen the window does not have.
bool CoversTheScreen(SDL_Window* window) {
  SDL_Rect screen{0, 0, 0, 0};
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) return true;
  const Uint64 end = SDL_GetTicks64() + kFullScreenWaitMs;
  for (;;) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    RealClientSize(window, w, h);
    if (ClientCoversScreen(w, h, screen.w, screen.h)) return true;
    if (SDL_GetTicks64() >= end) return false;
    SDL_Delay(5);
  }
}

// Black over everything of the surface outside the frame's place.
void FillBars(SDL_Surface* surface, const FrameFit& fit) {
  const SDL_Rect bars[4] = {{0, 0, surface->w, fit.Y},
                            {0, fit.Y + fit.H, surface->w, surface->h - fit.Y - fit.H},
                            {0, fit.Y, fit.X, fit.H},
                            {fit.X + fit.W, fit.Y, surface->w - fit.X - fit.W, fit.H}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w <= 0 || bar.h <= 0) continue;
    for (int y = bar.y; y < bar.y + bar.h; ++y)
      FillPixels32(reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * surface->pitch) +
                       bar.x,
                   static_cast<std::size_t>(bar.w), 0);
  }
}

SDL_Texture* CreateFrameTexture(SDL_Renderer* renderer, int width, int height) {
  return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
}
}  // namespace

bool ClientCoversScreen(int clientWidth, int clientHeight, int screenWidth, int screenHeight) {
  return clientWidth >= screenWidth && clientHeight >= screenHeight;
}

FrameFit ShownRows(const FrameFit& fit, int outputWidth) { return {0, fit.Y, std::max(outputWidth, 0), fit.H}; }

FrameFit FitFrame(int outputWidth, int outputHeight, int frameWidth, int frameHeight, bool wholeFactors) {
  FrameFit fit;
  if (outputWidth <= 0 || outputHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return fit;
  const int whole = std::min(outputWidth / frameWidth, outputHeight / frameHeight);
  if (wholeFactors && whole >= 1) {
    fit.W = frameWidth * whole;
    fit.H = frameHeight * whole;
    fit.X = (outputWidth - fit.W) / 2;
    fit.Y = (outputHeight - fit.H) / 2;
    return fit;
  }
  // The largest size with the frame's aspect that fits; 64-bit products cannot overflow.
  const long long byWidth = static_cast<long long>(outputWidth) * frameHeight;
  const long long byHeight = static_cast<long long>(outputHeight) * frameWidth;
  if (byWidth <= byHeight) {
    fit.W = outputWidth;
    fit.H = static_cast<int>(byWidth / frameWidth);
  } else {
    fit.H = outputHeight;
    fit.W = static_cast<int>(byHeight / frameHeight);
  }
  fit.X = (outputWidth - fit.W) / 2;
  fit.Y = (outputHeight - fit.H) / 2;
  return fit;
}

FrameScaling PlanFrameScaling(int shownWidth, int shownHeight, int frameWidth, int frameHeight) {
  FrameScaling plan;
  if (shownWidth <= 0 || shownHeight <= 0 || frameWidth <= 0 || frameHeight <= 0) return plan;
  plan.WholeFactor = std::max(1, std::min(shownWidth / frameWidth, shownHeight / frameHeight));
  plan.Linear = shownWidth != frameWidth * plan.WholeFactor || shownHeight != frameHeight * plan.WholeFactor;
  return plan;
}

void OutputToFrame(const FrameFit& fit, int frameWidth, int frameHeight, int outX, int outY, int& frameX, int& frameY) {
  if (fit.W <= 0 || fit.H <= 0) {
    frameX = outX;
    frameY = outY;
    return;
  }
  // Floor division keeps points left of or above the frame negative, so they hit nothing.
  auto map = [](long long v, long long size, long long scaled) {
    const long long num = v * size;
    long long q = num / scaled;
    if ((num % scaled != 0) && ((num < 0) != (scaled < 0))) --q;
    return q;
  };
  const long long x = map(static_cast<long long>(outX) - fit.X, frameWidth, fit.W);
  const long long y = map(static_cast<long long>(outY) - fit.Y, frameHeight, fit.H);
  frameX = static_cast<int>(std::clamp<long long>(x, INT32_MIN, INT32_MAX));
  frameY = static_cast<int>(std::clamp<long long>(y, INT32_MIN, INT32_MAX));
}

TDXDraw::TDXDraw() { frameLog_.OpenFromEnvironment(); }

TDXDraw::~TDXDraw() {
  notify_.clear();
  OnFinalize = nullptr;
  Finalize();
}

int TDXDraw::RegisterNotifyEvent(std::function<void(TDXDrawNotifyType)> handler) {
  const int id = nextNotifyId_++;
  notify_[id] = std::move(handler);
  return id;
}

void TDXDraw::UnregisterNotifyEvent(int id) { notify_.erase(id); }

void TDXDraw::Notify(TDXDrawNotifyType type) {
  for (auto& [id, handler] : notify_) handler(type);
}

void TDXDraw::Initialize() {
  Finalize();
  busy_ = true;
  try {
    back_ = std::make_unique<Surface>(SurfaceWidth, SurfaceHeight, PixelFormat::RGB565);
    shown_.reset();
    shownIn_ = ShownIn::None;
    begun_ = false;
    if (owner_ && owner_->Window()) {
      SDL_Window* window = owner_->Window();
      window_mode_calls::SetFullScreen(window, Options.Contains(TDXDrawOption::FullScreen));
      if (Options.Contains(TDXDrawOption::FullScreen) && !CoversTheScreen(window))
        throw std::runtime_error("Cannot set the display mode: the desktop did not give the window the whole screen");
      // Creating a renderer can move the window back to the origin on X11: keep it where it is.
      int keepX = 0, keepY = 0;
      SDL_GetWindowPosition(window, &keepX, &keepY);
      auto out = std::make_unique<Output>();
      out->renderer = CreateDisplayRenderer(
          window, Options.Contains(TDXDrawOption::WaitVBlank) || Options.Contains(TDXDrawOption::Flip));
      if (!out->renderer) throw std::runtime_error(std::string("Cannot initialize the display: ") + SDL_GetError());
      out->software = IsSoftwareRenderer(out->renderer);
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
      out->texture = CreateFrameTexture(out->renderer, SurfaceWidth, SurfaceHeight - 1);
      if (!out->texture) throw std::runtime_error(std::string("Cannot initialize the display: ") + SDL_GetError());
      // A window that appears only with its first picture would otherwise appear at the first frame, above a
      // dialog opened over it in between.
      if (!CurrentWindowSystem().ShowsWindowsUndrawn()) {
        SDL_RenderClear(out->renderer);
        SDL_RenderPresent(out->renderer);
      }
      output_ = std::move(out);
      owner_->ApplyWindowManagerHints();
      if (!Options.Contains(TDXDrawOption::FullScreen)) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        if (x != keepX || y != keepY) SDL_SetWindowPosition(window, keepX, keepY);
      }
    }
  } catch (...) {
    output_.reset();
    back_.reset();
    // A full screen that did not come about is given up, so the window is back at its own size.
    if (owner_ && owner_->Window() && (SDL_GetWindowFlags(owner_->Window()) & SDL_WINDOW_FULLSCREEN))
      SDL_SetWindowFullscreen(owner_->Window(), 0);
    busy_ = false;
    throw;
  }
  busy_ = false;
  initialized_ = true;
  lost_ = false;
  lastFrame_.reset();
  ++outputGeneration_;
  canvas_.SetSurface(back_.get());
  Notify(TDXDrawNotifyType::Initialize);
  if (OnInitialize) OnInitialize();
}

void TDXDraw::Finalize() {
  if (!initialized_) {
    output_.reset();
    back_.reset();
    return;
  }
  busy_ = true;
  canvas_.SetSurface(nullptr);
  Notify(TDXDrawNotifyType::Finalize);
  // The window goes on showing this frame until the display is up again.
  if (shownIn_ == ShownIn::Copy)
    lastFrame_ = std::move(shown_);
  else if (shownIn_ == ShownIn::Back)
    lastFrame_ = std::move(back_);
  else
    lastFrame_.reset();
  shown_.reset();
  shownIn_ = ShownIn::None;
  output_.reset();
  // Finalising also gives up the hold on the screen.
  if (owner_ && owner_->Window() && (SDL_GetWindowFlags(owner_->Window()) & SDL_WINDOW_FULLSCREEN))
    SDL_SetWindowFullscreen(owner_->Window(), 0);
  back_.reset();
  initialized_ = false;
  busy_ = false;
  if (OnFinalize) OnFinalize();
}

bool TDXDraw::FullScreenTakenAway() const {
  if (!initialized_ || busy_ || !Options.Contains(TDXDrawOption::FullScreen) || !owner_ || !owner_->Window())
    return false;
  return CurrentWindowSystem().LeavesFullScreenItself() &&
         !(SDL_GetWindowFlags(owner_->Window()) & SDL_WINDOW_FULLSCREEN);
}

void TDXDraw::HandleLostSurfaces() {
  if (initialized_) lost_ = true;
}

bool TDXDraw::CanDraw() {
  if (!initialized_ || busy_ || !back_) return false;
  if (lost_) {
    // Restore: a new texture on the renderer, and the components rebuild what lived on the display.
    busy_ = true;
    if (output_) {
      if (output_->texture) SDL_DestroyTexture(output_->texture);
      output_->texture = CreateFrameTexture(output_->renderer, SurfaceWidth, SurfaceHeight - 1);
      output_->DropEnlarged();
      output_->stale = true;  // what the screen showed went with the old texture
      output_->barsDrawn = false;
    }
    ++outputGeneration_;
    busy_ = false;
    lost_ = !(output_ == nullptr || output_->texture != nullptr);
    if (!lost_) Notify(TDXDrawNotifyType::Restore);
  }
  return !lost_;
}

FrameFit TDXDraw::CurrentFit() const {
  const int fw = SurfaceWidth, fh = SurfaceHeight - 1;
  if (!owner_ || !owner_->Window()) return FitFrame(fw, fh, fw, fh, IntegerScale);
  int w = 0, h = 0;
  RealClientSize(owner_->Window(), w, h);
  return FitFrame(w, h, fw, fh, IntegerScale);
}

void TDXDraw::UpdateCursor() {
  if (!owner_ || !owner_->Window()) return;
  // The system pointer is hidden only over the game surface, and never while a dialog is in front.
  const bool over = SDL_GetMouseFocus() == owner_->Window() && !owner_->BehindModal();
  const int want = (over && Cursor == crNone) ? SDL_DISABLE : SDL_ENABLE;
  if (SDL_ShowCursor(SDL_QUERY) != want) SDL_ShowCursor(want);
}

void TDXDraw::LogFrame(FrameShown shown) {
  // The clock is read only when somebody asked for the statistics.
  if (frameLog_.IsOpen()) frameLog_.Add(PacingClock().PaceNanoseconds(), shown);
}

void TDXDraw::FlipUnchanged() {
  if (!CanDraw()) return;
  UpdateCursor();
  if (!output_) return;
  LogFrame(FrameShown::SameSources);
  Pace();
}

bool TDXDraw::Flip() {
  if (!CanDraw()) return false;
  UpdateCursor();
  if (!output_) return true;
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(output_->renderer, &ow, &oh);
  SDL_GetWindowSize(owner_->Window(), &ww, &wh);
  // A frame the screen already shows is not sent again: between races most frames are alike, and
  // uploading and presenting them is most of an idle frame's cost. The pacing still runs.
  const std::optional<FrameRows> changed = KeepShownFrame(ow, oh);
  if (!changed) {
    LogFrame(FrameShown::SamePixels);
    Pace();
    return true;
  }
  const std::uint64_t presentStart = PacingClock().PaceNanoseconds();
  frameLog_.Add(presentStart, FrameShown::Presented);
  if (!PresentToWindowSurface(*back_, ow, oh, ww, wh, *changed)) PresentThroughRenderer(*back_, ow, oh, ww, wh);
  ++presents_;
  PaceAfterPresent(presentStart);
  return true;
}

bool TDXDraw::Recompose() {
  if (!initialized_) return RepaintWhileDown();
  if (!output_ || busy_ || lost_ || !owner_ || !owner_->Window()) return true;
  // The frame on the screen: its copy, or the back surface when it went out from there and nothing has
  // begun over it since. Anything else waits for the next frame, which is sent whatever it holds.
  const Surface* frame = shownIn_ == ShownIn::Copy ? shown_.get() : shownIn_ == ShownIn::Back ? back_.get() : nullptr;
  if (!frame) {
    output_->stale = true;
    return true;
  }
  int ow = 0, oh = 0, ww = 0, wh = 0;
  SDL_GetRendererOutputSize(output_->renderer, &ow, &oh);
  SDL_GetWindowSize(owner_->Window(), &ww, &wh);
  if (!PresentToWindowSurface(*frame, ow, oh, ww, wh)) PresentThroughRenderer(*frame, ow, oh, ww, wh);
  ++presents_;
  return true;
}

bool TDXDraw::PresentToWindowSurface(const Surface& frame, int outputWidth, int outputHeight, int windowWidth,
                                     int windowHeight, FrameRows changed) {
  // Only SDL's software renderer draws into the window's surface: there the frame is scaled straight into
  // it in one pass, at every size, which saves the texture upload, the renderer's stretch and its clear.
  if (!PresentStraightToWindow || !output_->software || outputWidth != windowWidth || outputHeight != windowHeight)
    return false;
  const int fw = SurfaceWidth, fh = SurfaceHeight - 1;
  const FrameFit fit = CurrentFit();
  const FrameScaling plan = PlanFrameScaling(fit.W, fit.H, fw, fh);
  if (fit.W <= 0 || fit.H <= 0 || (plan.Linear && LinearScaling == LinearStep::Renderer)) return false;
  SDL_Window* window = owner_->Window();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || surface->w != windowWidth ||
      surface->h != windowHeight || fit.X < 0 || fit.Y < 0 || fit.X + fit.W > surface->w || fit.Y + fit.H > surface->h)
    return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // The bars around the frame are drawn only when the screen may not show them: a new surface (first
  // frame, mode switch, resize) or an expose.
  // Layers may lie over the bars, and a layer gone or moved leaves its pixels there.
  const std::vector<WindowLayer> layers = owner_->Layers();
  // A frame put at another place or size (the whole-factor choice changed) leaves its old pixels outside the new.
  const bool drawBars = !output_->barsDrawn || output_->barsSurface != surface || output_->barsWidth != surface->w ||
                        output_->barsHeight != surface->h || !layers.empty() || output_->layersShown ||
                        !(output_->shownFit == fit);
  if (drawBars) FillBars(surface, fit);
  // The rows of the frame that did not change are on the surface already, unless it is drawn anew.
  if (drawBars) changed = {};
  output_->shownFit = fit;
  auto* at = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(fit.Y) * surface->pitch +
             static_cast<std::ptrdiff_t>(fit.X) * 4;
  const OutputRows written =
      output_->scaler.Scale(frame, fh, plan.WholeFactor, fit.W, fit.H, at, surface->pitch, changed);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  for (const WindowLayer& layer : layers) {
    SDL_Rect to{layer.X, layer.Y, layer.Picture->Width(), layer.Picture->Height()};
    SDL_BlitSurface(layer.Picture->Native(), nullptr, surface, &to);
  }
  output_->layersShown = !layers.empty();
  output_->barsDrawn = true;
  output_->barsSurface = surface;
  output_->barsWidth = surface->w;
  output_->barsHeight = surface->h;
  if (drawBars) return SDL_UpdateWindowSurface(window) == 0;
  const FrameFit rows = ShownRows({fit.X, fit.Y + written.Begin, fit.W, written.End - written.Begin}, surface->w);
  if (rows.H <= 0) return true;
  const SDL_Rect shown{rows.X, rows.Y, rows.W, rows.H};
  return SDL_UpdateWindowSurfaceRects(window, &shown, 1) == 0;
}

void TDXDraw::PresentThroughRenderer(const Surface& frame, int outputWidth, int outputHeight, int windowWidth,
                                     int windowHeight) {
  output_->barsDrawn = false;  // the renderer draws the whole output itself
  // Only the top 480 rows are shown; they go up converted to the window's own 32-bit format, which
  // the software renderer can stretch on its fast path.
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(output_->texture, nullptr, &pixels, &pitch) == 0) {
    ExpandRgb565(frame, SurfaceHeight - 1, pixels, pitch);
    SDL_UnlockTexture(output_->texture);
  }
  // Fit in window coordinates (what pointer events use), then scale to the output's pixels.
  const FrameFit fit = CurrentFit();
  SDL_Rect dst{fit.X, fit.Y, fit.W, fit.H};
  // Only bars around the frame need clearing; a frame that fills the output covers everything.
  if (fit.X != 0 || fit.Y != 0 || fit.W != windowWidth || fit.H != windowHeight) {
    SDL_SetRenderDrawColor(output_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(output_->renderer);
  }
  if (windowWidth > 0 && windowHeight > 0 && (outputWidth != windowWidth || outputHeight != windowHeight)) {
    dst = {fit.X * outputWidth / windowWidth, fit.Y * outputHeight / windowHeight, fit.W * outputWidth / windowWidth,
           fit.H * outputHeight / windowHeight};
  }
  CopyFrameScaled(frame, dst);
  RenderLayers(outputWidth, outputHeight, windowWidth, windowHeight);
  SDL_RenderPresent(output_->renderer);
}

void TDXDraw::RenderLayers(int outputWidth, int outputHeight, int windowWidth, int windowHeight) {
  const std::vector<WindowLayer> layers = owner_->Layers();
  output_->layersShown = !layers.empty();
  if (windowWidth <= 0 || windowHeight <= 0) return;
  for (const WindowLayer& layer : layers) {
    // The windows are small and change seldom: a texture for each present is cheap enough.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(output_->renderer, layer.Picture->Native());
    if (!texture) continue;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    const SDL_Rect to{layer.X * outputWidth / windowWidth, layer.Y * outputHeight / windowHeight,
                      layer.Picture->Width() * outputWidth / windowWidth,
                      layer.Picture->Height() * outputHeight / windowHeight};
    SDL_RenderCopy(output_->renderer, texture, nullptr, &to);
    SDL_DestroyTexture(texture);
  }
}

void TDXDraw::CopyFrameScaled(const Surface& source, const SDL_Rect& dst) {
  const int fw = SurfaceWidth, fh = SurfaceHeight - 1;
  const FrameScaling plan = PlanFrameScaling(dst.w, dst.h, fw, fh);
  SDL_Renderer* renderer = output_->renderer;
  SDL_Texture* frame = output_->texture;
  if (!plan.Linear) {
    // A whole factor: every frame pixel becomes an equal block.
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer, frame, nullptr, &dst);
    return;
  }
  if (ScaleOnProcessor(source, dst, plan.WholeFactor)) return;
  if (plan.WholeFactor > 1 && !output_->enlargeFailed && output_->enlargedFactor != plan.WholeFactor) {
    output_->DropEnlarged();
    output_->enlarged = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                          fw * plan.WholeFactor, fh * plan.WholeFactor);
    if (output_->enlarged) {
      output_->enlargedFactor = plan.WholeFactor;
      SDL_SetTextureScaleMode(output_->enlarged, SDL_ScaleModeLinear);
    } else {
      output_->enlargeFailed = true;
    }
  }
  if (plan.WholeFactor > 1 && output_->enlarged && SDL_SetRenderTarget(renderer, output_->enlarged) == 0) {
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer, frame, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderCopy(renderer, output_->enlarged, nullptr, &dst);
    return;
  }
  // No whole step (the frame is shown smaller than twice its size) or no texture to draw into: linear only.
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer, frame, nullptr, &dst);
}

bool TDXDraw::ScaleOnProcessor(const Surface& frame, const SDL_Rect& dst, int wholeFactor) {
  if (LinearScaling == LinearStep::Renderer || (LinearScaling == LinearStep::Auto && !output_->software)) return false;
  if (!output_->scaled || output_->scaledWidth != dst.w || output_->scaledHeight != dst.h) {
    if (output_->scaled) SDL_DestroyTexture(output_->scaled);
    output_->scaled = CreateFrameTexture(output_->renderer, dst.w, dst.h);
    output_->scaledWidth = output_->scaled ? dst.w : 0;
    output_->scaledHeight = output_->scaled ? dst.h : 0;
    if (!output_->scaled) return false;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(output_->scaled, nullptr, &pixels, &pitch) != 0) return false;
  output_->scaler.Scale(frame, SurfaceHeight - 1, wholeFactor, dst.w, dst.h, pixels, pitch);
  SDL_UnlockTexture(output_->scaled);
  SDL_SetTextureScaleMode(output_->scaled, SDL_ScaleModeNearest);
  SDL_RenderCopy(output_->renderer, output_->scaled, nullptr, &dst);
  return true;
}

void TDXDraw::BeginFrame() {
  if (!output_ || !back_) return;
  if (!shown_) shown_ = std::make_unique<Surface>(SurfaceWidth, SurfaceHeight, PixelFormat::RGB565);
  // The frame sent last is still in the back surface: it becomes the shown copy, and the old copy's pixels
  // are drawn over.
  if (shownIn_ == ShownIn::Back && back_->SwapPixels(*shown_)) shownIn_ = ShownIn::Copy;
  if (shownIn_ == ShownIn::Back) shownIn_ = ShownIn::None;  // could not swap: nothing kept
  begun_ = true;
}

std::optional<FrameRows> TDXDraw::KeepShownFrame(int outputWidth, int outputHeight) {
  const int w = SurfaceWidth, rows = SurfaceHeight - 1;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(std::uint16_t);
  const bool begun = begun_;
  begun_ = false;
  if (!shown_) shown_ = std::make_unique<Surface>(SurfaceWidth, SurfaceHeight, PixelFormat::RGB565);
  const bool comparable = !output_->stale && output_->shownWidth == outputWidth &&
                          output_->shownHeight == outputHeight && shownIn_ == ShownIn::Copy;
  output_->stale = false;
  output_->shownWidth = outputWidth;
  output_->shownHeight = outputHeight;
  auto backRow = [this](int y) {
    return static_cast<const std::uint8_t*>(back_->Pixels()) + static_cast<std::ptrdiff_t>(y) * back_->Pitch();
  };
  auto shownRow = [this](int y) {
    return static_cast<std::uint8_t*>(shown_->Pixels()) + static_cast<std::ptrdiff_t>(y) * shown_->Pitch();
  };
  int y = 0;
  if (comparable)
    while (y < rows && std::memcmp(shownRow(y), backRow(y), rowBytes) == 0) ++y;
  if (y == rows) return std::nullopt;  // the screen shows it already
  int last = rows - 1;
  if (comparable)
    while (last > y && std::memcmp(shownRow(last), backRow(last), rowBytes) == 0) --last;
  const FrameRows changed = comparable ? FrameRows{y, last} : FrameRows{};
  if (begun) {
    // Drawn anew after a swap: the back surface is the frame on the screen now, kept without a copy.
    shownIn_ = ShownIn::Back;
    return changed;
  }
  // Drawn over in place (a test, the overlay over the frames of a nested tick): the rows from the first
  // that differs are copied, as there is no other buffer to keep the frame in.
  for (; y < rows; ++y) std::memcpy(shownRow(y), backRow(y), rowBytes);
  shownIn_ = ShownIn::Copy;
  return changed;
}

void TDXDraw::InvalidateOutput() {
  if (output_) {
    output_->stale = true;
    output_->barsDrawn = false;
  }
  ++outputGeneration_;
}

bool TDXDraw::RepaintWhileDown() {
  if (initialized_ || !lastFrame_ || !owner_ || !owner_->Window()) return false;
  SDL_Window* window = owner_->Window();
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target) return false;
  // The top 480 rows, fitted to the window's real client size as a present fits them (SDL's own figure may
  // still be the size a failed full screen asked for); nearest scaling is enough for a still picture.
  const int fw = SurfaceWidth, fh = SurfaceHeight - 1;
  const FrameFit fit = CurrentFit();
  int w = 0, h = 0;
  RealClientSize(window, w, h);
  SDL_Rect src{0, 0, fw, fh}, dst{fit.X, fit.Y, fit.W, fit.H}, client{0, 0, w, h};
  SDL_FillRect(target, &client, SDL_MapRGB(target->format, 0, 0, 0));
  // Widened as a present widens it, so the picture comes back with the very same colours.
  Surface wide(fw, fh, PixelFormat::XRGB8888);
  ExpandRgb565(*lastFrame_, fh, wide.Pixels(), wide.Pitch());
  SDL_BlitScaled(wide.Native(), &src, target, &dst);
  for (const WindowLayer& layer : owner_->Layers()) {
    SDL_Rect to{layer.X, layer.Y, layer.Picture->Width(), layer.Picture->Height()};
    SDL_BlitSurface(layer.Picture->Native(), nullptr, target, &to);
  }
  SDL_UpdateWindowSurface(window);
  return true;
}

Clock& TDXDraw::PacingClock() const { return clock_ ? *clock_ : SystemClock(); }

std::uint64_t TDXDraw::RefreshPeriod() const {
  SDL_DisplayMode mode;
  int hz = 60;
  if (owner_ && owner_->Window() && SDL_GetWindowDisplayMode(owner_->Window(), &mode) == 0 && mode.refresh_rate > 0)
    hz = mode.refresh_rate;
  return RefreshPeriodNs(hz);
}

void TDXDraw::Pace() {
  // Where present does not wait for the vertical blank (software renderer, virtual X servers), and for
  // frames that are not sent at all, sleep to the next deadline of a fixed grid instead of spinning.
  output_->pacer.Wait(PacingClock(), RefreshPeriod());
  ++paced_;
}

void TDXDraw::PaceAfterPresent(std::uint64_t presentStart) {
  // A present that took half a period or more waited for the vertical blank itself: follow it, do not
  // sleep on top of it. SDL's renderer flags do not tell whether vsync really holds; the time does.
  const std::uint64_t period = RefreshPeriod();
  const std::uint64_t now = PacingClock().PaceNanoseconds();
  if (now - presentStart >= period / 2)
    output_->pacer.Follow(now, period);
  else
    output_->pacer.Wait(PacingClock(), period);
  ++paced_;
}

}  // namespace brimto
