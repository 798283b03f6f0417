// A game controller that the end-to-end tests plug into the program: SDL's virtual joystick, driven by lines a
// test appends to the file BRIMTO_TEST_PAD names. Only the tests' build of the program (brimto_seamed) has it.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "toolkit/ui/application.h"
#include "support/seams/virtual_joystick.h"

namespace brimto {

class TestPadFeed final : public EventSource {
 public:
  // The feed the environment asks for; none without BRIMTO_TEST_PAD.
  static std::unique_ptr<TestPadFeed> FromEnvironment();
  explicit TestPadFeed(std::string path) : path_(std::move(path)) {}
  TestPadFeed(const TestPadFeed&) = delete;
  TestPadFeed& operator=(const TestPadFeed&) = delete;

  // Takes at most one new line, so each state reaches SDL's event pump on its own: "plug", "unplug",
  // "<button> down", "<button> up" with SDL's button names ("a", "dpup", "start", "back", ...). A line it
  // cannot read is said once on standard error and skipped.
  void Poll(std::uint32_t nowMs) override;

 private:
  void Apply(const std::string& line);
  std::string path_;
  std::streamoff offset_ = 0;
  std::uint32_t lastPollMs_ = 0;
  VirtualJoystick pad_;  // unplugged with the feed
};

}  // namespace brimto
