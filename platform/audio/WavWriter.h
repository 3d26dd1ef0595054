// Writes 16-bit PCM samples (interleaved when there are two channels) as a WAVE file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace WavWriter {
// False, with `error` naming the file, when it cannot be written whole.
bool Write(const std::string& file, const std::vector<int16_t>& samples, int rate, int channels, std::string& error);
}  // namespace WavWriter
