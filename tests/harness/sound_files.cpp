/*
 * Makes sound files for tests by running sox through the shell, and throws with the full command
 * text when sox fails.
 */
#include "tests/harness/sound_files.h"

#include <cstdlib>
#include <stdexcept>

namespace kestrum::test {

void MakeTone(const std::string& path, double seconds, int frequency, int channels, int rate) {
  // The path is single-quoted so spaces survive the shell; a frequency of 0 or less writes a sine
  // at volume 0, silent but of the requested length.
  std::string command = "sox -q -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                        " '" + path + "' synth " + std::to_string(seconds) +
                        (frequency > 0 ? " sine " + std::to_string(frequency) : " sine 0 vol 0");
  if (std::system(command.c_str()) != 0) throw std::runtime_error("sox failed: " + command);
}

void MakeNoise(const std::string& path, double seconds) {
  // Always stereo at 44100 Hz, at half volume.
  std::string command = "sox -q -n -r 44100 -c 2 '" + path + "' synth " + std::to_string(seconds) +
                        " pinknoise vol 0.5";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("sox failed: " + command);
}

}  // namespace kestrum::test
