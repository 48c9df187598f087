// Under ThreadSanitizer, two libraries that were not built with it report
// their own thread hand-overs as races: OpenAL Soft passes property updates to
// its mixer through lock-free atomics, and Mesa's software rasteriser syncs
// its worker pool through futexes the sanitizer cannot see. Only those
// libraries are silenced; races in the engine's code are still reported.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() {
  return "race:libopenal.so\n"
         "race:swrast_dri.so\n"
         "mutex:swrast_dri.so\n";
}
#endif
