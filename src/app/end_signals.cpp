// The end signals' handler and the end by the signal once the program has wound down.
#include "app/end_signals.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <signal.h>
#endif

namespace brimto {

namespace {

volatile std::sig_atomic_t seen = 0;

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
extern "C" void NoteEndSignal(int signal) { seen = signal; }  // nothing else is safe in a handler
#endif

}  // namespace

void WatchEndSignals() {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // the display's reads and the file writes go on as if nothing came
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
#endif
}

int EndSignalSeen() { return seen; }

void EndBySignal(int signal) {
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
#endif
  std::_Exit(128 + signal);  // where the signal did not end the process
}

}  // namespace brimto
