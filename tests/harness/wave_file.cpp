/*
 * Turns a RIFF WAVE file into per-channel float samples and measures loudness, pitch and timing on
 * them. ReadWave walks the chunks, takes the format from "fmt " and decodes the first "data"
 * chunk; any other shape returns with valid false. The timing measures share AudibleWindows, which
 * cuts the signal into equal windows and marks each one whose RMS on any channel reaches the
 * threshold. Times in seconds become sample indices by multiplying by the rate.
 */
#include "tests/harness/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/harness/game_folder.h"

namespace kestrum::test {

namespace {

std::uint32_t U32(const std::string& b, std::size_t at) {
  // Little-endian, as RIFF stores its numbers.
  return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
         std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

double WindowRms(const Wave& wave, int channel, std::size_t from, std::size_t to) {
  const std::vector<float>& s = wave.samples[std::size_t(channel)];
  // The end is clamped to the samples present; an empty range gives 0 instead of dividing by zero.
  to = std::min(to, s.size());
  if (from >= to) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(to - from));
}

std::vector<bool> AudibleWindows(const Wave& wave, double threshold, double window) {
  std::vector<bool> audible;
  if (!wave.valid || wave.samples.empty()) return audible;
  // At 44100 Hz a 0.01 s window is 441 samples, never fewer than 1; a last partial window is not
  // counted.
  std::size_t step = std::max<std::size_t>(1, std::size_t(window * wave.rate));
  for (std::size_t at = 0; at + step <= wave.samples[0].size(); at += step) {
    bool loud = false;
    for (int c = 0; c < wave.channels; ++c) loud = loud || WindowRms(wave, c, at, at + step) >= threshold;
    audible.push_back(loud);
  }
  return audible;
}

}  // namespace

Wave ReadWave(const std::string& path) {
  Wave wave;
  std::string b = ReadFile(path);
  // Anything shorter than the 12-byte header or without the RIFF and WAVE tags is returned
  // invalid.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return wave;
  int format = 0;
  int bits = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    std::uint32_t size = U32(b, at + 4);
    std::size_t body = at + 8;
    if (id == "fmt " && body + 16 <= b.size()) {
      format = U16(b, body);
      wave.channels = U16(b, body + 2);
      wave.rate = int(U32(b, body + 4));
      bits = U16(b, body + 14);
      // For WAVE_FORMAT_EXTENSIBLE the real format code is the first field of the sub-format GUID,
      // 24 bytes into the fmt body.
      if (format == 0xFFFE && body + 26 <= b.size()) format = U16(b, body + 24);
    } else if (id == "data") {
      std::size_t available = b.size() - body;
      wave.complete = size == available && U32(b, 4) == b.size() - 8;
      // Only bytes really present are decoded, so a file whose writer has not finished still gives
      // its samples.
      std::size_t bytes = std::min<std::size_t>(size, available);
      // A data chunk seen before fmt leaves channels at 0, so the wave is returned invalid.
      if (wave.channels <= 0 || (bits != 16 && bits != 32)) return wave;
      std::size_t frame = std::size_t(wave.channels) * std::size_t(bits / 8);
      std::size_t frames = bytes / frame;
      wave.samples.assign(std::size_t(wave.channels), std::vector<float>(frames));
      for (std::size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < wave.channels; ++c) {
          std::size_t p = body + f * frame + std::size_t(c) * std::size_t(bits / 8);
          float v;
          // Format 3 is IEEE float and its bits are copied as they are; 16-bit samples are divided
          // by 32768, so -32768 becomes -1.
          if (format == 3 && bits == 32) {
            std::uint32_t u = U32(b, p);
            std::memcpy(&v, &u, 4);
          } else {
            v = float(std::int16_t(U16(b, p))) / 32768.0f;
          }
          wave.samples[std::size_t(c)][f] = v;
        }
      }
      wave.valid = true;
      return wave;
    }
    // Chunks are padded to an even size, so an odd size skips one more byte.
    at = body + size + (size & 1);
  }
  return wave;
}

double Rms(const Wave& wave, int channel, double from, double to) {
  // 0 for an invalid wave or a channel it does not have.
  if (!wave.valid || channel >= wave.channels) return 0;
  return WindowRms(wave, channel, std::size_t(from * wave.rate), std::size_t(to * wave.rate));
}

double Frequency(const Wave& wave, int channel, double from, double to) {
  if (!wave.valid || channel >= wave.channels) return 0;
  const std::vector<float>& s = wave.samples[std::size_t(channel)];
  std::size_t a = std::size_t(from * wave.rate), z = std::min(s.size(), std::size_t(to * wave.rate));
  int crossings = 0;
  // Each step from negative to non-negative is one period: a 440 Hz sine over 0.8 s gives about
  // 352 crossings, and 352 / 0.8 = 440.
  for (std::size_t i = a + 1; i < z; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
  return z > a ? crossings / (double(z - a) / wave.rate) : 0;
}

double AudibleSeconds(const Wave& wave, double threshold, double window) {
  std::vector<bool> w = AudibleWindows(wave, threshold, window);
  // The count of audible windows times the window length; for example 250 windows of 0.01 s give
  // 2.5 s.
  return double(std::count(w.begin(), w.end(), true)) * window;
}

double FirstAudible(const Wave& wave, double threshold, double window) {
  std::vector<bool> w = AudibleWindows(wave, threshold, window);
  auto it = std::find(w.begin(), w.end(), true);
  // The start time of the first audible window: index 3 at 0.01 s gives 0.03.
  return it == w.end() ? -1 : double(it - w.begin()) * window;
}

double LastAudible(const Wave& wave, double threshold, double window) {
  std::vector<bool> w = AudibleWindows(wave, threshold, window);
  auto it = std::find(w.rbegin(), w.rend(), true);
  // rend() minus it is the last audible index plus one, so the result is where that window ends:
  // index 7 at 0.01 s gives 0.08.
  return it == w.rend() ? -1 : double(w.rend() - it) * window;
}

double LongestInnerSilence(const Wave& wave, double threshold, double window) {
  std::vector<bool> w = AudibleWindows(wave, threshold, window);
  auto first = std::find(w.begin(), w.end(), true);
  // base() points just past the last audible window; with none audible, first is the end and last
  // the beginning, so the loop is skipped and 0 is returned.
  auto last = std::find(w.rbegin(), w.rend(), true).base();
  int longest = 0, run = 0;
  for (auto it = first; it < last; ++it) {
    // Each audible window restarts the count of silent windows in a row.
    run = *it ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest * window;
}

}  // namespace kestrum::test
