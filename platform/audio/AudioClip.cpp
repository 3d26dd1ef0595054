#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> samples)
    : m_name(std::move(name)), m_channels(channels == 2 ? 2 : 1), m_samples(std::move(samples)) {
  if (m_channels == 2 && m_samples.size() % 2) m_samples.pop_back();  // a half frame is no frame
}

bool AudioClip::LoadWav(const std::string& file, const std::string& name, AudioClip& out, std::string& error) {
  SDL_AudioSpec wavFormat;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &wavFormat, &buffer, &length)) {
    error = file + ": " + SDL_GetError();
    return false;
  }
  std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, [](Uint8* p) { SDL_FreeWAV(p); });
  int channels = wavFormat.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, int(wavFormat.freq), AUDIO_S16SYS, Uint8(channels),
                        kSampleRate) < 0) {
    error = file + ": cannot convert: " + SDL_GetError();
    return false;
  }
  std::vector<Uint8> work(size_t(length) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), buffer, length);
  cvt.buf = work.data();
  cvt.len = int(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = file + ": cannot convert: " + SDL_GetError();
    return false;
  }
  size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(length);
  std::vector<int16_t> samples(bytes / 2);
  std::memcpy(samples.data(), work.data(), samples.size() * 2);
  out = AudioClip(name, channels, std::move(samples));
  return true;
}

namespace {
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

bool AudioClip::SaveWav(const std::string& file, std::string& error) const {
  uint32_t dataBytes = uint32_t(m_samples.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  PutU32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, 1);  // PCM
  PutU16(b, uint16_t(m_channels));
  PutU32(b, kSampleRate);
  PutU32(b, uint32_t(kSampleRate * m_channels * 2));
  PutU16(b, uint16_t(m_channels * 2));
  PutU16(b, 16);
  PutTag(b, "data");
  PutU32(b, dataBytes);
  for (int16_t s : m_samples) PutU16(b, uint16_t(s));  // WAVE is little-endian whatever the host is
  FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) {
    error = file + ": cannot write";
    return false;
  }
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = file + ": write failed";
  return ok;
}
