// The main window's client size, from which every window-dependent position is computed at each use.
#pragma once

struct ClientSize {
  int Width = 640;
  int Height = 480;
};
