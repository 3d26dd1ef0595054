#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/Log.h"

namespace {
// Device-format copies of the clips, made on first play. Keyed by clip, and remade when the clip's
// samples were replaced.
struct Chunk {
  const int16_t* source = nullptr;
  size_t sourceSize = 0;
  std::vector<Uint8> bytes;
  Mix_Chunk* chunk = nullptr;
};
std::unordered_map<const AudioClip*, Chunk>& Chunks() {
  static std::unordered_map<const AudioClip*, Chunk> chunks;
  return chunks;
}

void FreeChunks() {
  for (auto& [clip, c] : Chunks())
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Chunks().clear();
}

Mix_Chunk* ChunkOf(const AudioClip* clip) {
  Chunk& c = Chunks()[clip];
  if (c.chunk && c.source == clip->Samples().data() && c.sourceSize == clip->Samples().size()) return c.chunk;
  if (c.chunk) Mix_FreeChunk(c.chunk);
  c = Chunk{clip->Samples().data(), clip->Samples().size(), {}, nullptr};

  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  const auto& src = clip->Samples();
  SDL_AudioCVT cvt;
  int need = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->Channels()), AudioClip::kSampleRate, format,
                               Uint8(channels), freq);
  if (need < 0) {
    Log::Warning(std::string("audio: cannot convert \"") + clip->Name() + "\": " + SDL_GetError());
    return nullptr;
  }
  size_t srcBytes = src.size() * 2;
  c.bytes.resize(srcBytes * size_t(std::max(1, cvt.len_mult)));
  std::memcpy(c.bytes.data(), src.data(), srcBytes);
  size_t bytes = srcBytes;
  if (need > 0) {
    cvt.buf = c.bytes.data();
    cvt.len = int(srcBytes);
    if (SDL_ConvertAudio(&cvt) < 0) {
      Log::Warning(std::string("audio: cannot convert \"") + clip->Name() + "\": " + SDL_GetError());
      return nullptr;
    }
    bytes = size_t(cvt.len_cvt);
  }
  c.bytes.resize(bytes);
  c.chunk = Mix_QuickLoad_RAW(c.bytes.data(), Uint32(bytes));
  return c.chunk;
}
}  // namespace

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
  Mix_AllocateChannels(kChannels);
  m_device = true;
  Log::Info(std::string("audio: sound on ") + (driver ? driver : "?"));
}

void AudioMixer::Close() {
  StopAll();
  if (!m_device) return;
  Mix_HaltChannel(-1);
  FreeChunks();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_device = false;
}

AudioMixer::VoiceId AudioMixer::Play(const AudioClip* clip, float volume, bool loop) {
  if (!clip || clip->Empty()) return 0;
  Voice v;
  v.id = m_nextId++;
  v.clip = clip;
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.loop = loop;
  if (m_device) {
    if (Mix_Chunk* chunk = ChunkOf(clip)) {
      // Silent first, so the channel's previous volume is never heard.
      int ch = Mix_GroupAvailable(-1);
      if (ch >= 0) {
        Mix_Volume(ch, 0);
        v.channel = Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
        // A voice whose clip the device finished a little ahead of our clock no longer owns the channel.
        for (auto& other : m_voices)
          if (other.channel == v.channel) other.channel = -1;
      }
    }
  }
  m_voices.push_back(v);
  ApplyVolume(m_voices.back());
  return v.id;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
  if (id == 0) return nullptr;
  for (auto& v : m_voices)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioMixer::Release(Voice& v) {
  if (m_device && v.channel >= 0) Mix_HaltChannel(v.channel);
  v.channel = -1;
}

void AudioMixer::Stop(VoiceId id) {
  for (auto it = m_voices.begin(); it != m_voices.end(); ++it)
    if (it->id == id) {
      Release(*it);
      m_voices.erase(it);
      return;
    }
}

void AudioMixer::StopAll() {
  for (auto& v : m_voices) Release(v);
  m_voices.clear();
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
  for (auto& v : m_voices)
    if (v.id == id) {
      v.volume = std::clamp(volume, 0.0f, 1.0f);
      ApplyVolume(v);
    }
}

float AudioMixer::EffectiveVolume(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->volume * m_master : 0.0f;
}

void AudioMixer::SetMasterVolume(float volume) {
  m_master = std::clamp(volume, 0.0f, 1.0f);
  for (auto& v : m_voices) ApplyVolume(v);
}

void AudioMixer::ApplyVolume(const Voice& v) {
  if (m_device && v.channel >= 0) Mix_Volume(v.channel, int(v.volume * m_master * MIX_MAX_VOLUME + 0.5f));
}

void AudioMixer::Advance(float seconds) {
  for (auto it = m_voices.begin(); it != m_voices.end();) {
    it->elapsed += seconds;
    float length = it->clip->Length();
    if (it->elapsed < length) {
      ++it;
    } else if (it->loop) {
      it->elapsed = length > 0 ? std::fmod(it->elapsed, length) : 0;
      ++it;
    } else {
      // The device channel has finished (or is finishing its last few samples) by itself.
      it = m_voices.erase(it);
    }
  }
}
