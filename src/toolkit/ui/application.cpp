// The message loop on SDL events, idle processing inside every modal loop, activation and the default error box.
#include "toolkit/ui/application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "toolkit/gfx/dxdraw.h"
#include "platform/system/clock.h"
#include "platform/system/window_server.h"
#include "platform/system/host.h"
#include "platform/system/textfile.h"
#include "platform/system/window_system.h"
#include "toolkit/ui/forms.h"
#include "toolkit/ui/message_box.h"
#include "toolkit/ui/one_surface.h"

namespace brimto {

// Made at its first use and never destroyed: a window, a timer or a display held by a static of its own (a
// benchmark's program, a test's) is destroyed at the process's exit after every static made later than it,
// and still calls the application as it goes. SDL stops at Shutdown, which the program's end calls with every
// window gone; the system takes back the rest.
TApplication& Application() {
  static TApplication* const app = new TApplication;
  return *app;
}

FormHost& Host() { return Application(); }

namespace {
// The longest an idle pass that shows nothing sleeps: any event ends the wait at once.
constexpr std::uint32_t kIdleWaitMs = 20;
}  // namespace

TApplication::TApplication() : clock_(&SystemClock()) {}

TApplication::~TApplication() { Shutdown(); }

void TApplication::Shutdown() {
  eventSource_.reset();  // it may hold SDL's devices
  if (!initialized_) return;
  initialized_ = false;
  for (const auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  pads_.clear();
  SDL_Quit();
}

void TApplication::Initialize() {
  if (initialized_) return;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that brings a window forward is also a press the game should see.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The window class SDL gives every native window it makes (also the ones it makes anew for a renderer);
  // the forms then set the instance name beside it.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", "Brimto", 0);
  PrepareVideoDrivers();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw std::runtime_error(std::string("Cannot start the video system: ") + SDL_GetError());
  try {
    WatchDisplayConnection();
    // Dialogs are small and mostly still: plain window surfaces, no GL context behind them, where the windowing
    // system shows such surfaces. Where it does not, refusing the renderer behind them leaves windows that
    // cannot show anything, the display's software renderer included. SDL reads this at the first surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, CurrentWindowSystem().ShowsWindowSurfaces() ? "0" : "1");
  } catch (...) {
    SDL_Quit();
    throw;
  }
  // Game controllers are welcome but not needed: without the subsystem the game plays by pointer and keys.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "brimto: no game controllers: %s\n", SDL_GetError());
  SDL_StartTextInput();
  initialized_ = true;
}

void TApplication::ResetForNextRun() {
  terminated_ = false;
  abandoned_ = false;
  mainForm_ = nullptr;
  modal_.clear();
  idle_.clear();
  active_ = false;
  deactivatePending_ = false;
  OnActivate = nullptr;
  OnDeactivate = nullptr;
  OnMessageBoxShown = nullptr;
  openErrors_.clear();
  Desk().Reset();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  // The drained events may have announced a controller plugged in since the last run; a program started
  // afresh is told of every attached one, so open what is attached now (and let go of what is gone).
  if (initialized_) OpenAttachedPads();
}

void TApplication::OpenAttachedPads() {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  for (auto it = pads_.begin(); it != pads_.end();) {
    auto* pad = static_cast<SDL_GameController*>(it->second);
    if (SDL_GameControllerGetAttached(pad)) {
      ++it;
      continue;
    }
    SDL_GameControllerClose(pad);
    it = pads_.erase(it);
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (!pad) continue;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
  }
}

void TApplication::CreateForm(TForm* form) {
  if (!mainForm_) mainForm_ = form;
}

void TApplication::RegisterForm(TForm* form) {
  if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void TApplication::UnregisterForm(TForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
  modal_.erase(std::remove(modal_.begin(), modal_.end(), form), modal_.end());
  if (mainForm_ == form) mainForm_ = nullptr;
}

TForm* TApplication::FindForm(unsigned windowId) const {
  if (windowId == 0) return nullptr;  // a window drawn inside the surface has no id of its own
  for (TForm* f : forms_)
    if (f->WindowId() == windowId) return f;
  return nullptr;
}

void TApplication::PushModal(TForm* form) { modal_.push_back(form); }

void TApplication::PopModal(TForm* form) {
  auto it = std::find(modal_.rbegin(), modal_.rend(), form);
  if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

bool TApplication::IsBehindModal(const TForm* form) const {
  // Every window but the innermost modal one is disabled while it is open.
  return form && !modal_.empty() && modal_.back() != form;
}

int TApplication::AddIdleHandler(std::function<void()> handler) {
  const int id = nextIdleId_++;
  idle_[id] = std::move(handler);
  return id;
}

void TApplication::RemoveIdleHandler(int id) { idle_.erase(id); }

void TApplication::Run() {
  if (!mainForm_) return;
  // Not guarded: a main window or display that cannot come up cannot show a box either (the box needs the
  // same display), so the failure ends start-up and the program.
  mainForm_->Show();
  // The first show activates the application and the window, with or without a window manager.
  Activate();
  if (mainForm_) mainForm_->Activate();
  while (!terminated_) HandleMessage();
}

void TApplication::HandleMessage() {
  GiveHostATurn();
  if (eventSource_) eventSource_->Poll(SDL_GetTicks());
  SDL_Event event;
  if (!SDL_PollEvent(&event)) {
    Idle();
    return;
  }
  // Drain what is queued, but stop when a modal loop has been told to end so it can see that first.
  TForm* modal = TopModal();
  int budget = 256;
  do {
    Dispatch(event);
    if (terminated_ || (modal && modal->ModalResult != mrNone) || TopModal() != modal) break;
  } while (--budget > 0 && SDL_PollEvent(&event));
}

void TApplication::ProcessMessages() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Dispatch(event);
}

void TApplication::Idle() {
  for (TForm* f : forms_) f->PaintIfNeeded();
  if (deactivatePending_) {
    deactivatePending_ = false;
    if (active_ && !SDL_GetKeyboardFocus()) {
      active_ = false;
      if (OnDeactivate) Guard(OnDeactivate);
    }
  }
  const std::uint64_t paced = PacedFrames();
  // A handler may add or remove handlers; run over a snapshot of the ids.
  std::vector<int> ids;
  ids.reserve(idle_.size());
  for (auto& [id, h] : idle_) ids.push_back(id);
  for (int id : ids) {
    auto it = idle_.find(id);
    if (it == idle_.end()) continue;
    auto handler = it->second;
    Guard(handler);
  }
  // A pass that showed no frame waited nowhere: nothing to animate, or a frame timer whose ticks do nothing
  // while no display is up (an error box of the start-up, a failed mode switch). Sleep until something
  // happens instead of spinning; the pass that shows a frame has waited for the screen already.
  if (PacedFrames() == paced) clock_->WaitForEvent(kIdleWaitMs);
}

std::uint64_t TApplication::PacedFrames() const {
  std::uint64_t paced = 0;
  for (const TForm* f : forms_)
    if (f->Display()) paced += f->Display()->PacedCount();
  return paced;
}

void TApplication::Activate() {
  if (active_) return;
  active_ = true;
  if (OnActivate) Guard(OnActivate);
}

void TApplication::UpdateActivation(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return;
  if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
    // The Enter that closed a dialog is released when the dialog is gone; where SDL never hears of that,
    // the next Alt+Enter in the window that takes the focus would come as a repeat and be ignored.
    if (CurrentWindowSystem().KeepsKeysOfClosedWindowsDown()) SDL_ResetKeyboard();
    deactivatePending_ = false;
    Activate();
    TForm* form = FindForm(event.window.windowID);
    if (form && !IsBehindModal(form)) form->Activate();
  } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    deactivatePending_ = true;
  }
}

void TApplication::Dispatch(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // The session asks the program to end, as if the main window were closed.
      if (mainForm_) mainForm_->Close();
      return;
    case SDL_WINDOWEVENT: {
      UpdateActivation(event);
      if (TForm* f = FindForm(event.window.windowID)) Guard([&] { f->HandleEvent(event); });
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT: {
      // While a modal window is open, keys go to it whatever window the system says has them.
      TForm* f = TopModal();
      if (!f) f = FindForm(event.type == SDL_TEXTINPUT ? event.text.windowID : event.key.windowID);
      if (f) Guard([&] { f->HandleEvent(event); });
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
      PadEvent(event);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      const unsigned id = event.type == SDL_MOUSEMOTION ? event.motion.windowID : event.button.windowID;
      TForm* f = FindForm(id);
      if (!f) return;
      // The windows inside the main window's surface lie over it: they take what falls on them first.
      if (f == mainForm_ && WindowsShareOneSurface() && Desk().RoutePointer(event)) return;
      if (IsBehindModal(f)) {
        // A disabled window: bring the modal window forward instead.
        if (event.type == SDL_MOUSEBUTTONDOWN && TopModal() && TopModal()->Window())
          SDL_RaiseWindow(TopModal()->Window());
        return;
      }
      Guard([&] { f->HandleEvent(event); });
      return;
    }
    default:
      if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        for (TForm* f : forms_)
          if (f->Display()) f->Display()->HandleLostSurfaces();
      }
      return;
  }
}

namespace {

std::uint16_t PadKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return VK_GAMEPAD_A;
    case SDL_CONTROLLER_BUTTON_B:
      return VK_GAMEPAD_B;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return VK_GAMEPAD_LEFT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return VK_GAMEPAD_RIGHT_SHOULDER;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return VK_GAMEPAD_DPAD_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return VK_GAMEPAD_DPAD_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return VK_GAMEPAD_DPAD_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return VK_GAMEPAD_DPAD_RIGHT;
    case SDL_CONTROLLER_BUTTON_START:
      return VK_GAMEPAD_MENU;
    case SDL_CONTROLLER_BUTTON_BACK:
      return VK_GAMEPAD_VIEW;
    default:
      return 0;
  }
}

}  // namespace

void TApplication::PadEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    // `which` is the device index here; a controller already open (announced twice) is not opened again.
    SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
    if (!pad) return;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
    return;
  }
  if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // `which` is the instance id; the game simply goes on without it.
    const auto it = pads_.find(event.cdevice.which);
    if (it == pads_.end()) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
    pads_.erase(it);
    return;
  }
  const std::uint16_t key = PadKey(event.cbutton.button);
  if (key == 0) return;
  // Like keys, a button goes to the innermost modal window; with none open, to the game's main window.
  TForm* f = TopModal();
  if (!f) f = mainForm_;
  if (f) Guard([&] { f->PadButtonDown(key); });
}

AnsiString TApplication::ErrorBoxText(const AnsiString& message) {
  // A full stop follows a message whose last character sorts after "." (letters, digits).
  if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
    return message + ".";
  return message;
}

void TApplication::ShowException(const std::exception& e) {
  const AnsiString text = ErrorBoxText(e.what());
  // An error that repeats on every tick would open a new box inside the last one on each idle pass:
  // while a box shows this error, its repetitions from the nested ticks are not shown again.
  if (std::find(openErrors_.begin(), openErrors_.end(), text) != openErrors_.end()) return;
  // The box keeps the error's own text; the terminal also learns which file and the system's reason.
  const auto* io = dynamic_cast<const EInOutError*>(&e);
  std::fprintf(stderr, "brimto: %s\n", io && !io->Detail.empty() ? io->Detail.c_str() : e.what());
  openErrors_.push_back(text);
  try {
    MessageBox(text, Title, MB_OK | MB_ICONSTOP);
  } catch (...) {
    openErrors_.pop_back();
    throw;
  }
  openErrors_.pop_back();
}

void TApplication::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowException(e);
  }
}

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
  return RunMessageBox(text, caption, flags);
}

}  // namespace brimto
