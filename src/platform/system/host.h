// The seam between the program and its host: how it waits, and when written files are made to last. On
// the desktop a wait is the thread's own sleep and a synced file lasts already (desktop_host.cpp); in the
// browser the page runs only while the program waits, so every wait returns to the page's event loop and
// every pass of a waiting loop gives the page a turn, and written files are saved to the browser's store
// (web/web_host.cpp, under ASYNCIFY).
#pragma once

#include <cstdint>
#include <string>

namespace brimto {

// Waits until the steady clock (std::chrono::steady_clock, in nanoseconds since its start) reads `deadline`;
// returns at once when it has passed.
void SleepUntilSteady(std::uint64_t deadline);
// Called once per pass of a loop that waits for input: gives the host a turn when the program has not
// waited since the last pass. Does nothing on the desktop, whose windowing system needs no turns.
void GiveHostATurn();
// Called once a file has been replaced and its folder synced: makes it last where the host keeps files
// apart from the program's own view of them. Does nothing on the desktop.
void PersistWrittenFiles();

// A text box took the keyboard's focus, with its text (UTF-8, wholly selected), its length limit and its place
// in the window's pixels: a host whose keyboard may be one on the screen (a phone's browser) opens it for the
// box and sends what is typed there as the box's keys. Nothing on the desktop.
void TextBoxTakesKeys(const std::string& utf8Text, int maxLength, int left, int top, int width, int height);
// The text box with the focus gave it up (another control took it, or its window closed).
void TextBoxLeavesKeys();
// Whether a window's picture may have more pixels than its size (the browser's canvas, which the page sizes in
// the screen's own pixels): the window then asks for that backing store. False on the desktop.
bool HostBacksWindowsInDevicePixels();

}  // namespace brimto
