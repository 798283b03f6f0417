// What the windows and the display need of the application: the form registry, the modal stack, the
// message pump, the error guard, idle handlers, the message boxes' announcement and the clock. The application is the
// one host; the forms and the display see only this, so they do not depend on the application's own header.
#pragma once

#include <functional>

#include "platform/system/cp1251.h"

namespace brimto {

class TForm;

// Message box flags.
constexpr unsigned MB_OK = 0;
constexpr unsigned MB_ICONSTOP = 0x10;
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
  // The program ends without waiting for the answers even a message box waits for.
  virtual bool Abandoned() const = 0;
  virtual void Guard(const std::function<void()>& handler) = 0;
  virtual int AddIdleHandler(std::function<void()> handler) = 0;
  virtual void RemoveIdleHandler(int id) = 0;
  // A message box with this text is up and takes the input (observers record or answer it).
  virtual void MessageBoxShown(const AnsiString& text) = 0;
  virtual Clock& GetClock() const = 0;

 protected:
  ~FormHost() = default;
};

// The application, as the forms and the display see it.
FormHost& Host();

}  // namespace brimto
