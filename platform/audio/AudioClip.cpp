/*
 * Turns a .wav of whatever format SDL can read into 16-bit samples at the one rate the mixer works
 * in, and writes such samples back out through WavWriter. Loading decodes the file, converts it in
 * a scratch buffer and builds the clip last, so a failed load leaves the caller's clip as it was.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/audio/WavWriter.h"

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
  // Frees SDL's buffer on every return below, the failed conversions included.
  std::unique_ptr<Uint8, void (*)(Uint8*)> owned(buffer, [](Uint8* p) { SDL_FreeWAV(p); });
  int channels = wavFormat.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, int(wavFormat.freq), AUDIO_S16SYS, Uint8(channels),
                        kSampleRate) < 0) {
    error = file + ": cannot convert: " + SDL_GetError();
    return false;
  }
  // SDL converts in place and may need more room than the input takes: len_mult says how many
  // times more.
  std::vector<Uint8> work(size_t(length) * size_t(cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), buffer, length);
  cvt.buf = work.data();
  cvt.len = int(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = file + ": cannot convert: " + SDL_GetError();
    return false;
  }
  // len_cvt is the converted size and counts only when a conversion ran; audio already in the
  // target format keeps its loaded length.
  size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(length);
  std::vector<int16_t> samples(bytes / 2);
  std::memcpy(samples.data(), work.data(), samples.size() * 2);
  out = AudioClip(name, channels, std::move(samples));
  return true;
}

bool AudioClip::SaveWav(const std::string& file, std::string& error) const {
  return WavWriter::Write(file, m_samples, kSampleRate, m_channels, error);
}
