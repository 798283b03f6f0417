/* The least a full-screen 60 Hz game must do, the floor of the full-screen measurements: each frame a ready frame
   of the size given (1440 x 1080 by default) copied into the full-screen window's surface between black bars and
   the whole window shown, events pumped, paced to 60 Hz. Usage: brimto_floor_frame [WIDTH HEIGHT [SENT]], SENT
   naming what goes to the windowing system each frame: window (the whole window, the default), rows (the frame's
   rows across the whole width) or frame (the frame's rectangle alone), to compare what each costs the X server. */
#include <SDL.h>

#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const int width = argc > 2 ? atoi(argv[1]) : 1440, height = argc > 2 ? atoi(argv[2]) : 1080;
  const char* sent = argc > 3 ? argv[3] : "window";
  if (width <= 0 || height <= 0 || (strcmp(sent, "window") && strcmp(sent, "rows") && strcmp(sent, "frame"))) return 2;
  /* The window surface straight to the windowing system (shared memory on X11), not through a GL renderer. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (!window) return 1;
  /* Two ready frames in the window's own 32-bit format, told apart so no two frames in a row are alike. */
  const size_t rowBytes = (size_t)width * 4;
  Uint32* frames[2];
  for (int f = 0; f < 2; ++f) {
    frames[f] = malloc(rowBytes * (size_t)height);
    if (!frames[f]) return 1;
    for (size_t i = 0; i < (size_t)width * (size_t)height; ++i) frames[f][i] = f ? 0x00203040u + (Uint32)(i & 0xFF) : 0x00402010u;
  }
  const Uint64 frequency = SDL_GetPerformanceFrequency(), period = frequency / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  SDL_Surface* barred = NULL;
  for (int n = 0;; ++n) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return 0;
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen || screen->format->BytesPerPixel != 4) return 1;
    /* The bars once for each new surface (the first frame, the switch to full screen), as a game draws them. */
    if (screen != barred) {
      SDL_FillRect(screen, NULL, 0);
      barred = screen;
    }
    const int w = width < screen->w ? width : screen->w, h = height < screen->h ? height : screen->h;
    const int x = (screen->w - w) / 2, y = (screen->h - h) / 2;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return 1;
    for (int row = 0; row < h; ++row)
      memcpy((Uint8*)screen->pixels + (size_t)(y + row) * (size_t)screen->pitch + (size_t)x * 4,
             frames[n & 1] + (size_t)row * (size_t)width, (size_t)w * 4);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    const SDL_Rect part = sent[0] == 'r' ? (SDL_Rect){0, y, screen->w, h} : (SDL_Rect){x, y, w, h};
    if ((sent[0] == 'w' ? SDL_UpdateWindowSurface(window) : SDL_UpdateWindowSurfaceRects(window, &part, 1)) != 0)
      return 1;
    next += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now)
      SDL_Delay((Uint32)((next - now) * 1000 / frequency));
    else
      next = now;
  }
}
