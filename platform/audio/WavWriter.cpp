/*
 * Builds the whole file in memory, a 44-byte header and then the samples, and hands it to the disk
 * in one write. Numbers are split by shifts, low byte first.
 */
#include "platform/audio/WavWriter.h"

#include <cstdio>

namespace {
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v & 255));
  b.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, uint16_t(v & 0xffff));
  PutU16(b, uint16_t(v >> 16));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

bool WavWriter::Write(const std::string& file, const std::vector<int16_t>& samples, int rate, int channels,
                      std::string& error) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // Counts what follows this field: 36 more header bytes and the data, so 100 samples give 236.
  PutU32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, 1);  // PCM
  PutU16(b, uint16_t(channels));
  PutU32(b, uint32_t(rate));
  PutU32(b, uint32_t(rate * channels * 2));
  PutU16(b, uint16_t(channels * 2));
  PutU16(b, 16);
  PutTag(b, "data");
  PutU32(b, dataBytes);
  for (int16_t s : samples) PutU16(b, uint16_t(s));  // WAVE is little-endian whatever the host is
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    error = file + ": cannot write";
    return false;
  }
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  // The close comes first in the test so that it runs even after a short write; buffered bytes may
  // fail only here.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = file + ": write failed";
  return ok;
}
