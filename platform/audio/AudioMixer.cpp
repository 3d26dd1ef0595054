/*
 * Sums the playing voices into stereo floats, limits the peaks and turns the result into 16-bit
 * samples for the device or a recording. Two clocks run over the same voices: the device callback
 * moves devicePos on as it mixes, while Advance moves elapsed on and alone decides when a voice
 * ends. A recording is mixed from elapsed, so it doesn't disturb what the device plays. The lock
 * keeps the voice list from changing while the callback walks it.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"
#include "platform/audio/WavWriter.h"

AudioMixer& AudioMixer::Get() {
  static AudioMixer mixer;
  return mixer;
}

void AudioMixer::Open(bool useDevice) {
  if (m_device || !useDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("audio: no sound device, playing silently: ") + SDL_GetError());
    return;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) {
    Log::Info("audio: the dummy driver is in use, playing silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Warning(std::string("audio: cannot open the sound device, playing silently: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The device may have been opened with another rate or channel count than asked for, so the real
  // values are read back for FillDevice.
  Mix_QuerySpec(&freq, &format, &channels);
  if (format != AUDIO_S16SYS || channels < 1) {
    Log::Warning("audio: the sound device wants a sample format we do not write, playing silently");
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  m_deviceRate = freq;
  m_deviceChannels = channels;
  m_deviceLimiter = {};
  m_device = true;
  // Hooked up last: from here on the callback may run on its own thread, and it reads the rate,
  // channel count and limiter set above.
  Mix_HookMusic([](void*, Uint8* stream, int bytes) { AudioMixer::Get().FillDevice(stream, bytes); }, nullptr);
  Log::Info(std::string("audio: sound on ") + (driver ? driver : "?"));
}

void AudioMixer::Close() {
  StopAll();
  if (Recording()) {
    std::string error;
    if (!FinishRecording(error)) Log::Error("audio: recording: " + error);
  }
  // A recording needs no device, so it is finished before this early return.
  if (!m_device) return;
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_device = false;
}

AudioMixer::VoiceId AudioMixer::Play(const AudioClip* clip, float volume, bool loop) {
  if (!clip || clip->Empty()) return 0;
  std::lock_guard lock(m_lock);
  Voice v;
  // Ids count up and aren't handed out again when a voice ends, so an old id kept by a source
  // doesn't match a newer voice.
  v.id = m_nextId++;
  v.clip = clip;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop;
  v.channel = m_device ? 0 : -1;
  m_voices.push_back(v);
  return v.id;
}

// The pointer leads into m_voices, so use it at once: a later Play, Stop or Advance can move or
// remove the voice.
const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  if (id == 0) return nullptr;
  for (auto& v : m_voices)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioMixer::Stop(VoiceId id) {
  std::lock_guard lock(m_lock);
  std::erase_if(m_voices, [id](const Voice& v) { return v.id == id; });
}

void AudioMixer::StopAll() {
  std::lock_guard lock(m_lock);
  m_voices.clear();
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(m_lock);
  for (auto& v : m_voices)
    if (v.id == id) v.volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
  std::lock_guard lock(m_lock);
  for (auto& v : m_voices)
    if (v.id == id) v.paused = paused;
}

bool AudioMixer::IsPaused(VoiceId id) const {
  const Voice* v = Find(id);
  return v && v->paused;
}

// Leaves out the sharing between voices of one clip and the limiter, which Mix applies on top.
float AudioMixer::EffectiveVolume(VoiceId id) const {
  const Voice* v = Find(id);
  return v && !v->paused ? v->volume * m_master : 0.0f;
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(m_lock);
  m_master = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::Mix(float* out, int frames, int rate, bool deviceClock, Limiter& limiter) {
  std::lock_guard lock(m_lock);
  std::fill(out, out + size_t(frames) * 2, 0.0f);
  if (frames <= 0 || rate <= 0) return;
  // Clip frames to move per output frame: 2.0 at 22050 Hz, 0.91875 at 48000 Hz.
  const double step = double(AudioClip::kSampleRate) / double(rate);
  for (Voice& v : m_voices) {
    const AudioClip& clip = *v.clip;
    const int length = clip.FrameCount(), ch = clip.Channels();
    // Interpolation needs two frames, so a shorter clip adds nothing. Skipping a paused voice also
    // leaves its devicePos where it is.
    if (length < 2 || v.paused) continue;
    // Voices of one clip share the loudness of about one and a half.
    int same = 0;
    // The voice counts itself, so the divisor below is at least 1. Four unpaused voices of a clip
    // each get half their gain.
    for (const Voice& o : m_voices) same += o.clip == v.clip && !o.paused;
    const float gain = v.volume * m_master / std::sqrt(float(same));
    double pos = deviceClock ? v.devicePos : double(v.elapsed) * AudioClip::kSampleRate;
    if (v.loop) pos = std::fmod(pos, double(length));
    const int16_t* s = clip.Samples().data();
    // A muted voice skips the sample work but still moves on below, so it is in the right place
    // when turned up again.
    if (gain > 0) {
      for (int f = 0; f < frames; ++f) {
        double p = pos + step * f;
        // A loop blends its last frame into its first; a one-shot stops before its last frame,
        // which has no next one to blend with.
        if (v.loop) p = std::fmod(p, double(length));
        else if (p >= double(length - 1)) break;
        const int i = int(p);
        const int j = v.loop ? (i + 1) % length : i + 1;
        // Position 10.25 takes three quarters of frame 10 and one quarter of frame 11.
        const float t = float(p - i);
        for (int c = 0; c < 2; ++c) {
          const int cc = ch == 1 ? 0 : c;
          const float a = s[size_t(i) * ch + cc], b = s[size_t(j) * ch + cc];
          out[size_t(f) * 2 + c] += (a + (b - a) * t) * (gain / 32768.0f);
        }
      }
    }
    if (deviceClock) v.devicePos = pos + step * frames;
  }
  // Peak limiter: falls at once to what keeps the sum under the ceiling, recovers over about 80 ms.
  const float release = 1.0f - std::exp(-1.0f / (0.08f * float(rate)));
  for (int f = 0; f < frames; ++f) {
    float& l = out[size_t(f) * 2];
    float& r = out[size_t(f) * 2 + 1];
    // One gain for both sides, taken from the louder, keeps the stereo balance.
    const float peak = std::max(std::fabs(l), std::fabs(r));
    const float target = peak > kCeiling ? kCeiling / peak : 1.0f;
    // After either branch the gain is no higher than the target, so the sample stays within the
    // ceiling. A peak of 1.782 drops the gain to 0.5 at once.
    if (target < limiter.gain) limiter.gain = target;
    else limiter.gain += (target - limiter.gain) * release;
    l *= limiter.gain;
    r *= limiter.gain;
  }
}

void AudioMixer::FillDevice(uint8_t* stream, int bytes) {
  // Two bytes per sample: 4096 bytes on a stereo device are 1024 frames.
  const int frames = bytes / (2 * m_deviceChannels);
  m_deviceBuffer.resize(size_t(frames) * 2);
  Mix(m_deviceBuffer.data(), frames, m_deviceRate, true, m_deviceLimiter);
  auto* out = reinterpret_cast<int16_t*>(stream);
  for (int f = 0; f < frames; ++f) {
    const float l = m_deviceBuffer[size_t(f) * 2], r = m_deviceBuffer[size_t(f) * 2 + 1];
    for (int c = 0; c < m_deviceChannels; ++c) {
      // A mono device gets the average; with more than two channels, left and right alternate.
      const float v = m_deviceChannels == 1 ? (l + r) * 0.5f : (c % 2 ? r : l);
      out[size_t(f) * m_deviceChannels + c] = int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    }
  }
}

void AudioMixer::Advance(float seconds) {
  if (Recording() && seconds > 0) {
    // The fraction of a frame is carried over, so the recording doesn't drift. A step of 1/60 s at
    // 22050 Hz owes 367.5 frames: 367 are written now, 368 next time.
    m_recordDue += double(seconds) * m_recordRate;
    const int frames = int(m_recordDue);
    m_recordDue -= frames;
    m_recordBuffer.resize(size_t(frames) * 2);
    // Must run before elapsed moves on below, because Mix starts reading each voice there;
    // afterwards, voices ending in this step would already be gone.
    Mix(m_recordBuffer.data(), frames, m_recordRate, false, m_recordLimiter);
    for (int f = 0; f < frames; ++f) {
      const float v = (m_recordBuffer[size_t(f) * 2] + m_recordBuffer[size_t(f) * 2 + 1]) * 0.5f;
      m_recorded.push_back(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
    }
  }
  std::lock_guard lock(m_lock);
  for (auto it = m_voices.begin(); it != m_voices.end();) {
    if (it->paused) {
      ++it;
      continue;
    }
    it->elapsed += seconds;
    float length = it->clip->Length();
    if (it->elapsed < length) {
      ++it;
    } else if (it->loop) {
      // Keeps the overshoot so the loop stays in time: a 2 s clip at 2.2 s goes on from 0.2 s.
      it->elapsed = length > 0 ? std::fmod(it->elapsed, length) : 0;
      ++it;
    } else {
      it = m_voices.erase(it);
    }
  }
}

void AudioMixer::StartRecording(const std::string& file, int sampleRate) {
  if (Recording()) {
    std::string error;
    if (!FinishRecording(error)) Log::Error("audio: recording: " + error);
  }
  // A non-empty file name is what marks a recording as going.
  m_recordFile = file;
  m_recordRate = std::clamp(sampleRate, 8000, 48000);
  m_recordDue = 0;
  m_recordLimiter = {};
  m_recorded.clear();
  Log::Info("audio: recording to " + file);
}

bool AudioMixer::FinishRecording(std::string& error) {
  if (!Recording()) return true;
  const std::string file = m_recordFile;
  // Cleared before writing, so the recording is over even when the write fails; its samples are
  // dropped either way.
  m_recordFile.clear();
  const bool ok = WavWriter::Write(file, m_recorded, m_recordRate, 1, error);
  if (ok)
    Log::Info("audio: recorded " + std::to_string(double(m_recorded.size()) / m_recordRate).substr(0, 5) +
              " s to " + file);
  m_recorded.clear();
  return ok;
}
