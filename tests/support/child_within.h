// Runs a step in a child process with a time limit (POSIX), so that a call which blocks for good (an open
// waiting on a pipe's writer) fails its case instead of hanging the whole run.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace brimto {

// The child's exit code (`body`'s return value), or nothing when it had not ended within `limit` (it is then
// killed) or did not end by exiting.
inline std::optional<int> ExitOfChildWithin(const std::function<int()>& body,
                                            std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) _exit(body());
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  pid_t ended = 0;
  while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (ended != child) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace brimto
