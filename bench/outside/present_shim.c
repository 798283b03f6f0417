/* Preloaded into the game by the outside measurements: logs the time of every present, and can run the
   millisecond clock faster so that whole races pass quickly. Nothing else of the program changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int log_fd = -2;

static uint64_t NowNs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

/* Each present logs two times: when the program asked for it, and when the call returned. */
static void LogPresent(uint64_t asked) {
  if (log_fd == -2) {
    const char* path = getenv("BRIMTO_PRESENT_LOG");
    log_fd = path && *path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644) : -1;
  }
  if (log_fd < 0) return;
  const uint64_t times[2] = {asked, NowNs()};
  if (write(log_fd, times, sizeof times) != (ssize_t)sizeof times) {
    /* a full disk only ends the log */
  }
}

/* The library's own function of that name; dlsym's object pointer is stored into the function pointer. */
#define REAL(name, type)                                     \
  static type real = 0;                                      \
  if (!real) {                                               \
    void* found = dlsym(RTLD_NEXT, name);                    \
    memcpy(&real, &found, sizeof real);                      \
  }
typedef void (*VoidFn)(void*);
typedef int (*WindowFn)(void*);
typedef int (*RectsFn)(void*, const void*, int);
typedef uint32_t (*Ticks32Fn)(void);
typedef uint64_t (*Ticks64Fn)(void);

void SDL_RenderPresent(void* renderer) {
  REAL("SDL_RenderPresent", VoidFn);
  const uint64_t asked = NowNs();
  real(renderer);
  LogPresent(asked);
}

int SDL_UpdateWindowSurface(void* window) {
  REAL("SDL_UpdateWindowSurface", WindowFn);
  const uint64_t asked = NowNs();
  const int rc = real(window);
  LogPresent(asked);
  return rc;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  REAL("SDL_UpdateWindowSurfaceRects", RectsFn);
  const uint64_t asked = NowNs();
  const int rc = real(window, rects, count);
  LogPresent(asked);
  return rc;
}

/* BRIMTO_TIME_WARP=N: the program's millisecond clock runs N times as fast from its first reading on. */
static uint64_t Warp(uint64_t real_ms) {
  static uint64_t base = 0, factor = 0;
  if (factor == 0) {
    const char* w = getenv("BRIMTO_TIME_WARP");
    factor = w && atoi(w) > 1 ? (uint64_t)atoi(w) : 1;
    base = real_ms;
  }
  return base + (real_ms - base) * factor;
}

uint32_t SDL_GetTicks(void) {
  REAL("SDL_GetTicks", Ticks32Fn);
  return (uint32_t)Warp(real());
}

uint64_t SDL_GetTicks64(void) {
  REAL("SDL_GetTicks64", Ticks64Fn);
  return Warp(real());
}
