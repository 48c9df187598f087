// Writing a captured frame to a picture file.
#pragma once

#include <cstdint>
#include <vector>

namespace kestrum {

// Writes width × height RGB pixels, rows from the top, to `path`: a .bmp or
// .tga name gives that format (case-insensitive), any other name binary PPM.
// False (with errno-style detail in the log) when the file cannot be written
// or the pixel count does not match.
bool WriteImageFile(const char* path, int width, int height, const std::vector<std::uint8_t>& rgb);

}  // namespace kestrum
