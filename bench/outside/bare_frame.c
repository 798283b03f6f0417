/* The least a 60 Hz game does in a 640 x 480 window, the yardstick of the outside measurements: each frame the
   whole window surface drawn anew in its own format (no conversion) and shown, events pumped, paced to 60 Hz. */
#include <SDL.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  /* The window surface straight to the windowing system (shared memory on X11), not through a GL renderer. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, 0);
  if (!window) return 1;
  const Uint64 frequency = SDL_GetPerformanceFrequency(), period = frequency / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  for (int n = 0;; ++n) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) return 0;
    /* Every pixel written, with a band that moves, so no two frames are alike. */
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (!screen) return 1;
    SDL_Rect band = {n % 640, 0, 64, 480};
    SDL_FillRect(screen, NULL, SDL_MapRGB(screen->format, 32, 32, 32));
    SDL_FillRect(screen, &band, SDL_MapRGB(screen->format, 255, 0, 0));
    if (SDL_UpdateWindowSurface(window) != 0) return 1;
    next += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now)
      SDL_Delay((Uint32)((next - now) * 1000 / frequency));
    else
      next = now;
  }
}
