// The one place for sanitizer reports that come from uninstrumented system
// libraries, compiled into every program of a sanitizer build (the engine,
// the tests, respack and the fuzz programs) and into no library. Each entry
// names a library and says why; the engine's own code is never suppressed.
// gcc says which sanitizer is on with a macro, clang with __has_feature.
#if defined(__SANITIZE_THREAD__)
#define KESTRUM_TSAN 1
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTRUM_ASAN 1
#endif
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTRUM_TSAN 1
#endif
#if __has_feature(address_sanitizer)
#define KESTRUM_ASAN 1
#endif
#endif

#if defined(KESTRUM_TSAN)
// ThreadSanitizer: two libraries report their own thread hand-overs as
// races. OpenAL Soft passes property updates to its mixer through lock-free
// atomics, and Mesa's software rasteriser syncs its worker pool through
// futexes the sanitizer cannot see.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libopenal.so\n"
         "race:swrast_dri.so\n"
         "mutex:swrast_dri.so\n";
}
#endif

#if defined(KESTRUM_ASAN)
// LeakSanitizer (part of AddressSanitizer):
// - libdbus keeps the buffer of the session connection SDL opens at start-up
//   (for the screen saver) after SDL has let go of it: once per process.
// - Mesa's software renderer keeps the buffers of selection mode (picking)
//   after its context is destroyed: once per process, it does not grow.
// - libvorbisfile 1.3.7 leaks the serial-number list it allocates while
//   reading a chained file's headers when a later link turns out damaged;
//   ov_open_callbacks has already failed, so the caller holds nothing it
//   could free.
// These libraries have no frame pointers, so their stacks end in them and
// the library is the only name there is to match.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:swrast_dri.so\n"
         "leak:libvorbisfile.so\n";
}

// A library unloaded before the leak check at exit takes the roots of its
// live allocations with it (Mesa unloads its renderer with the GL context),
// so all it still held would be reported as leaks, under stacks that no
// longer name any library. In sanitizer builds nothing is unloaded: every
// library stays mapped until the process ends.
extern "C" int dlclose(void*) { return 0; }
#endif
