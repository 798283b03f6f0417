// The main window's client size, from which every window-dependent position is computed at each use.
#pragma once

namespace brimto {

struct ClientSize {
  int Width = 640;
  int Height = 480;
};

}  // namespace brimto
