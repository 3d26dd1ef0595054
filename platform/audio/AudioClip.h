// A named sound: 16-bit PCM at 44100 Hz, mono or stereo (interleaved), made in code or read from a .wav.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip() = default;
  AudioClip(std::string name, int channels, std::vector<int16_t> samples);

  const std::string& Name() const { return m_name; }
  int Channels() const { return m_channels; }
  int SampleRate() const { return kSampleRate; }
  int FrameCount() const { return m_channels ? int(m_samples.size()) / m_channels : 0; }
  float Length() const { return float(FrameCount()) / float(kSampleRate); }  // seconds
  const std::vector<int16_t>& Samples() const { return m_samples; }
  bool Empty() const { return m_samples.empty(); }

  // Any .wav SDL reads (PCM, float, ADPCM; any rate); kept as 16-bit at 44100 Hz, more than two channels
  // folded to stereo. False with the error filled in when it cannot be read.
  static bool LoadWav(const std::string& file, const std::string& name, AudioClip& out, std::string& error);
  // A plain RIFF/WAVE file of this clip's samples.
  bool SaveWav(const std::string& file, std::string& error) const;

 private:
  std::string m_name;
  int m_channels = 1;
  std::vector<int16_t> m_samples;
};
