// The application object: title, message loop, idle handlers, modal loops and the default error box.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/cp1251.h"
#include "toolkit/ui/form_host.h"

union SDL_Event;

namespace brimto {

class TForm;
class Clock;

// Something beside SDL's devices that makes events of its own (the tests' build of the program plugs a
// controller in through one): polled before each pass of the loop takes SDL's events, let go before SDL stops.
class EventSource {
 public:
  virtual ~EventSource() = default;
  virtual void Poll(std::uint32_t nowMs) = 0;
};

class TApplication final : public FormHost {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Starts SDL's video; throws when it cannot, or when it found no display to show the game on.
  void Initialize();
  // Stops SDL, once every window is gone (the program's end; a test's own application's destructor).
  void Shutdown();
  AnsiString Title;

  // The first form registered is the main form; closing it ends the program.
  void CreateForm(TForm* form);
  TForm* MainForm() const override { return mainForm_; }

  // Shows the main form and processes messages until it is closed. A failure to show the main form (its
  // window, its display) is thrown, not shown.
  void Run();
  // One pass of the loop: dispatch one pending event, or run the idle handlers when there is none.
  void HandleMessage() override;
  // Dispatches every pending event without idling.
  void ProcessMessages();
  void Terminate() override { terminated_ = true; }
  // Ends the program without waiting for any answer: the end the system asked for (a signal), which a
  // message box does not hold up as it holds up the game's own end.
  void Abandon() {
    terminated_ = true;
    abandoned_ = true;
  }
  bool Abandoned() const override { return abandoned_; }
  // Forgets the forms and the end of the last run, so a program can run again in the same process (tests).
  void ResetForNextRun();
  bool Terminated() const override { return terminated_; }

  // Idle handlers run whenever the event queue is empty, also inside every modal loop.
  int AddIdleHandler(std::function<void()> handler) override;
  void RemoveIdleHandler(int id) override;
  bool HasIdleHandlers() const { return !idle_.empty(); }

  // Application activation (one of our windows gained or all lost the keyboard focus).
  std::function<void()> OnActivate;
  std::function<void()> OnDeactivate;
  bool Active() const { return active_; }

  // The default error handler: the message (with a full stop when its last character sorts after "."),
  // a stop icon, one OK button, the application's title.
  void ShowException(const std::exception& e);
  static AnsiString ErrorBoxText(const AnsiString& message);
  // Runs a handler; an error ends it and is shown by the default error box.
  void Guard(const std::function<void()>& handler) override;

  // A modal message box with one OK button; returns when it is closed.
  int MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags);
  void ShowMessage(const AnsiString& text) { MessageBox(text, Title, MB_OK); }
  // Observes every message box shown (tests record the messages and close them from here).
  std::function<void(const AnsiString& text)> OnMessageBoxShown;
  void MessageBoxShown(const AnsiString& text) override {
    if (OnMessageBoxShown) OnMessageBoxShown(text);
  }

  // Modal forms, innermost last.
  void PushModal(TForm* form) override;
  void PopModal(TForm* form) override;
  TForm* TopModal() const override { return modal_.empty() ? nullptr : modal_.back(); }
  bool IsBehindModal(const TForm* form) const override;

  std::vector<TForm*>& Forms() { return forms_; }
  // The game controllers open now (plugged in before the start or since, and not unplugged).
  std::size_t PadCount() const { return pads_.size(); }
  void RegisterForm(TForm* form) override;
  void UnregisterForm(TForm* form) override;
  TForm* FindForm(unsigned windowId) const;

  // The one event source, or none; it is let go at Shutdown.
  void SetEventSource(std::unique_ptr<EventSource> source) { eventSource_ = std::move(source); }

  // The clock idle waits and tests use.
  Clock& GetClock() const override { return *clock_; }
  void SetClock(Clock* clock) { clock_ = clock; }

 private:
  void Dispatch(const SDL_Event& event);
  void Idle();
  // The frames the forms' displays have paced so far.
  std::uint64_t PacedFrames() const;
  void UpdateActivation(const SDL_Event& event);
  void Activate();
  void PadEvent(const SDL_Event& event);
  // Opens every game controller attached now that is not open yet; closes the ones no longer attached.
  void OpenAttachedPads();

  TForm* mainForm_ = nullptr;
  std::vector<TForm*> forms_;
  std::vector<TForm*> modal_;
  std::map<int, std::function<void()>> idle_;
  std::vector<AnsiString> openErrors_;  // the texts of the error boxes now open, innermost last
  int nextIdleId_ = 1;
  bool terminated_ = false;
  bool abandoned_ = false;
  bool active_ = false;
  bool deactivatePending_ = false;
  bool initialized_ = false;
  Clock* clock_ = nullptr;
  std::map<int, void*> pads_;  // the game controllers open now, by their joystick instance id
  std::unique_ptr<EventSource> eventSource_;
};

// The one application object of the program, never destroyed (application.cpp says why).
TApplication& Application();

}  // namespace brimto
