// Leaks of the system libraries the platform layer loads, which the leak checker must not count as ours.
#if defined(__SANITIZE_ADDRESS__)
#define BRIMTO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMTO_LEAK_CHECKED 1
#endif
#endif

#ifdef BRIMTO_LEAK_CHECKED
// fontconfig 2.14 loses a few bytes while parsing its configuration, and libdbus (loaded by SDL on X11)
// keeps a block for the life of the process; neither is ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
#endif
