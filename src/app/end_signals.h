// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP): noted by their handler, acted on by the loop.
#pragma once

namespace brimto {

// Installs the handlers, which only note the signal: the loop ends the game when it next looks, so the
// settings are written as at any other end. Where the system has no such signals, nothing.
void WatchEndSignals();

// The signal that asked the program to end, or 0.
int EndSignalSeen();

// Ends the process by the signal itself, as it would have without a handler, so the caller sees that status.
[[noreturn]] void EndBySignal(int signal);

}  // namespace brimto
