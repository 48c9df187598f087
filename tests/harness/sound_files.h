// Sound files for tests, made with sox.
#pragma once

#include <string>

namespace kestrum::test {

// Writes an Ogg Vorbis file of a sine tone (silence for frequency 0).
void MakeTone(const std::string& path, double seconds, int frequency, int channels = 1,
              int rate = 44100);
// Writes an Ogg Vorbis file of pink noise: unlike a tone, most of its bytes
// are audio pages rather than headers.
void MakeNoise(const std::string& path, double seconds);

}  // namespace kestrum::test
