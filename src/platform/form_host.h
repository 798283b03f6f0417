// What the windows and the display need of the application: the form registry, the modal stack, the
// message pump, the error guard and the clock. The application is the one host; the forms and the display
// see only this, so they do not depend on the application's own header.
#pragma once

#include <functional>

class TForm;
class Clock;

class FormHost {
 public:
  virtual void RegisterForm(TForm* form) = 0;
  virtual void UnregisterForm(TForm* form) = 0;
  virtual TForm* MainForm() const = 0;
  virtual TForm* TopModal() const = 0;
  virtual bool IsBehindModal(const TForm* form) const = 0;
  virtual void PushModal(TForm* form) = 0;
  virtual void PopModal(TForm* form) = 0;
  virtual void HandleMessage() = 0;
  virtual bool Terminated() const = 0;
  virtual void Terminate() = 0;
  virtual void Guard(const std::function<void()>& handler) = 0;
  virtual Clock& GetClock() const = 0;

 protected:
  ~FormHost() = default;
};

// The application, as the forms and the display see it.
FormHost& Host();
