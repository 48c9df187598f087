// CPU time of the audio thread while six channels stream, beside the CPU
// time oggdec needs to decode the same files. The difference is the cost of
// streaming itself: buffer refills, OpenAL calls, fades and the lock.
//
// Run: build with -DKESTRUM_BENCHMARKS=ON, then build/bin/audio_stream_bench.
// The null OpenAL back end mixes in real time, so the run lasts about as
// long as the files (kStreamSeconds).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/base/settings.h"
#include "resource/lookup.h"

namespace {

constexpr int kChannels = 6;
constexpr int kStreamSeconds = 10;

std::string g_folder;  // outlives the exit handler that removes it

void RemoveFolder() {
  std::string command = "rm -rf '" + g_folder + "'";
  if (std::system(command.c_str()) != 0) std::perror("rm");
}

std::string Folder() {
  static std::string folder = [] {
    std::string dir = "/tmp/kestrum-audio-bench-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    g_folder = dir;
    std::atexit(RemoveFolder);
    for (int i = 1; i <= kChannels; ++i) {
      // Noise and a tone: a bit rate like music's, not like a pure sine's.
      std::string command = "sox -q -n -r 44100 -c 2 " + dir + "/music" + std::to_string(i) +
                            ".ogg synth " + std::to_string(kStreamSeconds) + " pinknoise sine " +
                            std::to_string(220 * i) + " vol 0.4";
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "sox failed\n");
    }
    return dir;
  }();
  return folder;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double g_oggdec_seconds = 0;
double g_idle_seconds = 0;

// The same thread with nothing to stream, for as long: the fixed cost of
// waking every millisecond, which the streaming figure includes.
void BM_AudioThreadIdle(benchmark::State& state) {
  using namespace kestrum;
  setenv("ALSOFT_DRIVERS", "null", 1);
  ApplySettingsDefaults();
  SetSettingField(&Settings::log, 0);
  for (auto _ : state) {
    if (AudioInit() != 0) {
      state.SkipWithError("no audio device");
      break;
    }
    double cpu = 0;
    std::thread audio([&cpu] {
      double start = ThreadCpuSeconds();
      auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kStreamSeconds);
      while (std::chrono::steady_clock::now() < end) {
        AudioUpdateAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      cpu = ThreadCpuSeconds() - start;
    });
    audio.join();
    AudioShutdown();
    g_idle_seconds = cpu;
    state.SetIterationTime(cpu);
    state.counters["cpu_s"] = cpu;
  }
}

void BM_OggdecSameFiles(benchmark::State& state) {
  std::string dir = Folder();
  for (auto _ : state) {
    double before = ChildrenCpuSeconds();
    for (int i = 1; i <= kChannels; ++i) {
      std::string command = "oggdec -Q -o /dev/null " + dir + "/music" + std::to_string(i) + ".ogg";
      if (std::system(command.c_str()) != 0) state.SkipWithError("oggdec failed");
    }
    g_oggdec_seconds = ChildrenCpuSeconds() - before;
    state.SetIterationTime(g_oggdec_seconds);
  }
  state.counters["cpu_s"] = g_oggdec_seconds;
}

void BM_AudioThreadSixChannels(benchmark::State& state) {
  using namespace kestrum;
  std::string dir = Folder();
  setenv("ALSOFT_DRIVERS", "null", 1);
  ApplySettingsDefaults();
  SetSettingField(&Settings::log, 0);
  OpenArchive((dir + "/").c_str(), "", false);
  for (auto _ : state) {
    if (AudioInit() != 0) {
      state.SkipWithError("no audio device");
      break;
    }
    for (int c = 1; c <= kChannels; ++c) ChannelLoad(c, ("music" + std::to_string(c) + ".ogg").c_str());
    std::atomic<double> cpu{0};
    std::thread audio([&cpu] {
      double start = ThreadCpuSeconds();
      auto any_playing = [] {
        for (int c = 1; c <= kChannels; ++c)
          if (ChannelIsLoaded(c)) {
            AudioChannel s;
            ChannelSnapshot(c, &s);
            if (s.playing) return true;
          }
        return false;
      };
      do {
        AudioUpdateAll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      } while (any_playing());
      cpu = ThreadCpuSeconds() - start;
    });
    for (int c = 1; c <= kChannels; ++c) ChannelPlay(c, false);
    audio.join();
    AudioShutdown();
    state.SetIterationTime(cpu);
    state.counters["cpu_s"] = cpu.load();
    if (g_oggdec_seconds > 0) {
      state.counters["ratio_to_oggdec"] = cpu.load() / g_oggdec_seconds;
      state.counters["ratio_beyond_idle"] = (cpu.load() - g_idle_seconds) / g_oggdec_seconds;
    }
  }
}

BENCHMARK(BM_OggdecSameFiles)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioThreadIdle)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioThreadSixChannels)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
