// The window-manager hints of each design.
#include "toolkit/ui/window_manager.h"

namespace brimto {

WindowHints HintsFor(TBorderStyle style, unsigned borderIcons, bool modal) {
  WindowHints h;
  switch (style) {
    case TBorderStyle::None:
      // No frame at all. A borderless main window is the full-screen one: the manager may size it to the screen.
      h.Functions = modal ? 0 : kMwmFuncMove | kMwmFuncResize;
      break;
    case TBorderStyle::Single:
      h.Decorations = kMwmDecorBorder | kMwmDecorTitle;
      h.Functions = kMwmFuncMove;
      break;
    case TBorderStyle::Sizeable:
      h.Decorations = kMwmDecorBorder | kMwmDecorTitle | kMwmDecorResizeHandle | kMwmDecorMaximize;
      h.Functions = kMwmFuncMove | kMwmFuncResize | kMwmFuncMaximize;
      break;
    case TBorderStyle::Dialog:
      // A dialog frame has its close box and nothing else, whatever the icons say.
      h.Decorations = kMwmDecorBorder | kMwmDecorTitle;
      h.Functions = kMwmFuncMove | kMwmFuncClose;
      h.Dialog = true;
      return h;
  }
  if (style == TBorderStyle::None) return h;
  if (borderIcons & biSystemMenu) {
    h.Decorations |= kMwmDecorMenu;
    h.Functions |= kMwmFuncClose;
  }
  if ((borderIcons & biMinimize) && !modal) {
    h.Decorations |= kMwmDecorMinimize;
    h.Functions |= kMwmFuncMinimize;
  }
  if (borderIcons & biMaximize) {
    h.Decorations |= kMwmDecorMaximize;
    h.Functions |= kMwmFuncMaximize;
  }
  return h;
}

}  // namespace brimto
