// The cutscene player's decoding and colour conversion of a 640 x 480,
// 25 frames a second Theora file with Vorbis sound, beside ffmpeg decoding
// the same file to nothing (`ffmpeg -i file -f null -`), in CPU seconds.
// Goal: at most 1.2 times ffmpeg's CPU time.
//
// Run: build with -DKESTRUM_BENCHMARKS=ON, then build/bin/cutscene_decode_bench
// (bench/cutscene.sh runs it with the playback figures).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/settings.h"
#include "engine/video/cutscene_decoder.h"

namespace {

constexpr int kSeconds = 20;

std::string g_folder;  // outlives the exit handler that removes it

void RemoveFolder() {
  std::string command = "rm -rf '" + g_folder + "'";
  if (std::system(command.c_str()) != 0) std::perror("rm");
}

// A moving test picture with detail everywhere and a tone, as a cutscene's
// bit rate would be.
std::string File() {
  static std::string file = [] {
    g_folder = "/tmp/kestrum-cutscene-bench-" + std::to_string(getpid());
    mkdir(g_folder.c_str(), 0700);
    std::atexit(RemoveFolder);
    std::string path = g_folder + "/cutscene.ogg";
    std::string command = "ffmpeg -v error -y -f lavfi -i testsrc2=size=640x480:rate=25 -f lavfi -i "
                          "sine=frequency=440:sample_rate=44100 -t " +
                          std::to_string(kSeconds) + " -c:v libtheora -q:v 7 -c:a libvorbis -ac 2 " + path;
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "ffmpeg failed\n");
    return path;
  }();
  return file;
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

double g_ffmpeg_seconds = 0;

void BM_FfmpegDecodeToNull(benchmark::State& state) {
  const std::string file = File();
  for (auto _ : state) {
    const double before = ChildrenCpuSeconds();
    const std::string command = "ffmpeg -v error -nostdin -i " + file + " -f null -";
    if (std::system(command.c_str()) != 0) state.SkipWithError("ffmpeg failed");
    g_ffmpeg_seconds = ChildrenCpuSeconds() - before;
    state.SetIterationTime(g_ffmpeg_seconds);
  }
  state.counters["cpu_s"] = g_ffmpeg_seconds;
}

struct CountingSink : kestrum::CutsceneSink {
  int pictures = 0;
  long samples = 0;
  void Picture(double, const unsigned char* rgb, int, int) override { pictures += rgb != nullptr; }
  void Sound(const std::int16_t*, int frames, int, int) override { samples += frames; }
};

void BM_DecodeAndConvert(benchmark::State& state) {
  kestrum::ApplySettingsDefaults();
  kestrum::SetSettingField(&kestrum::Settings::log, 0);
  std::ifstream in(File(), std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (auto _ : state) {
    CountingSink sink;
    const double before = ThreadCpuSeconds();
    if (!kestrum::DecodeCutscene(bytes, "cutscene.ogg", 1024, &sink)) state.SkipWithError("not decoded");
    const double cpu = ThreadCpuSeconds() - before;
    state.SetIterationTime(cpu);
    state.counters["cpu_s"] = cpu;
    state.counters["frames"] = sink.pictures;
    if (g_ffmpeg_seconds > 0) state.counters["ratio_to_ffmpeg"] = cpu / g_ffmpeg_seconds;
  }
}

BENCHMARK(BM_FfmpegDecodeToNull)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndConvert)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
