// Reads the WAV files OpenAL Soft's wave back end writes (16-bit PCM or
// 32-bit float, plain or extensible header) and measures what they hold.
#pragma once

#include <string>
#include <vector>

namespace kestrum::test {

struct Wave {
  bool valid = false;
  // The RIFF and data sizes in the header match the file: the writer
  // completed it, which it does only when the device is closed.
  bool complete = false;
  int channels = 0;
  int rate = 0;
  std::vector<std::vector<float>> samples;  // per channel, -1 to 1

  double Seconds() const { return rate > 0 && !samples.empty() ? double(samples[0].size()) / rate : 0; }
};

Wave ReadWave(const std::string& path);

// Root mean square of one channel over [from, to) seconds.
double Rms(const Wave& wave, int channel, double from, double to);
// Frequency from the rising zero crossings over [from, to) seconds.
double Frequency(const Wave& wave, int channel, double from, double to);
// Seconds, in windows of `window` seconds, whose RMS on any channel is at
// least `threshold`.
double AudibleSeconds(const Wave& wave, double threshold, double window = 0.01);
// The first and last second of audible windows; -1 when none.
double FirstAudible(const Wave& wave, double threshold, double window = 0.01);
double LastAudible(const Wave& wave, double threshold, double window = 0.01);
// The longest run of silent windows between the first and last audible ones.
double LongestInnerSilence(const Wave& wave, double threshold, double window = 0.005);

}  // namespace kestrum::test
