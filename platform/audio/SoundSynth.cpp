#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Math.h"

namespace {
constexpr float kRate = float(AudioClip::kSampleRate);
constexpr float kTwoPi = 6.28318530718f;

enum class Wave { Sine, Triangle, Brass };

struct Tone {
  float start = 0;        // seconds into the clip
  float duration = 0.1f;
  float freq = 440;
  float freqEnd = 0;      // an exponential glide to this frequency over the duration; 0 holds the pitch
  float amp = 1;
  float attack = 0.004f;  // linear rise
  float decay = 0;        // exponential fall rate per second after the attack; 0 sustains
  float vibratoHz = 0;
  float vibratoDepth = 0;  // fraction of the frequency
  Wave wave = Wave::Sine;
};

// A fixed-seed generator: the same sound every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : m_state(seed ? seed : 1) {}
  float Next() {  // -1..1
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return float(m_state) / 2147483648.0f - 1.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

 private:
  uint32_t m_state;
};

std::vector<float> Silence(float seconds) { return std::vector<float>(size_t(seconds * kRate + 0.5f), 0.0f); }

// Softens the end of every voice so none stops with a step.
float ReleaseGain(float t, float duration) {
  float release = std::min(0.02f, duration * 0.25f);
  float left = duration - t;
  return left >= release ? 1.0f : std::max(0.0f, left / release);
}

float Envelope(const Tone& v, float t) {
  float rise = v.attack > 0 ? std::min(1.0f, t / v.attack) : 1.0f;
  float fall = v.decay > 0 ? std::exp(-v.decay * std::max(0.0f, t - v.attack)) : 1.0f;
  return rise * fall * ReleaseGain(t, v.duration);
}

float WaveAt(Wave w, float phase, float freq) {
  switch (w) {
    case Wave::Sine:
      return std::sin(phase);
    case Wave::Triangle:
      return 0.63662f * std::asin(std::sin(phase));
    case Wave::Brass: {
      // A few falling harmonics, none above 14 kHz, so the tone is rich but does not alias.
      float s = 0, norm = 0;
      for (int n = 1; n <= 7 && n * freq < 14000.0f; n++) {
        float a = 1.0f / std::pow(float(n), 1.4f);
        s += a * std::sin(float(n) * phase);
        norm += a;
      }
      return s / norm * 1.6f;
    }
  }
  return 0;
}

void Add(std::vector<float>& out, const Tone& v) {
  size_t first = size_t(v.start * kRate);
  size_t count = size_t(v.duration * kRate);
  float end = v.freqEnd > 0 ? v.freqEnd : v.freq;
  double phase = 0;
  for (size_t i = 0; i < count && first + i < out.size(); i++) {
    float t = float(i) / kRate;
    float f = v.freq * std::pow(end / v.freq, t / v.duration);
    if (v.vibratoHz > 0) f *= 1.0f + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
    out[first + i] += v.amp * Envelope(v, t) * WaveAt(v.wave, float(phase), f);
    phase += kTwoPi * f / kRate;
    if (phase > kTwoPi) phase -= kTwoPi;
  }
}

// A struck bell-like partial set: the fundamental with a couple of overtones that die away sooner.
void AddBell(std::vector<float>& out, float start, float duration, float freq, float amp, float decay) {
  Add(out, {.start = start, .duration = duration, .freq = freq, .amp = amp, .attack = 0.002f, .decay = decay});
  Add(out, {.start = start, .duration = duration, .freq = freq * 2.0f, .amp = amp * 0.28f, .attack = 0.002f,
            .decay = decay * 2.2f});
  Add(out, {.start = start, .duration = duration, .freq = freq * 2.76f, .amp = amp * 0.12f, .attack = 0.001f,
            .decay = decay * 4.0f});
}

// Band-passed noise whose centre moves from lowHz to highHz and back to endHz; `shape` gives its level.
template <class Shape>
void AddNoise(std::vector<float>& out, Noise& noise, float start, float duration, float lowHz, float highHz,
              float endHz, float amp, float q, Shape shape) {
  size_t first = size_t(start * kRate);
  size_t count = size_t(duration * kRate);
  float low = 0, band = 0;  // a state-variable filter
  for (size_t i = 0; i < count && first + i < out.size(); i++) {
    float u = float(i) / float(count);
    float fc = u < 0.5f ? lowHz + (highHz - lowHz) * (u * 2) : highHz + (endHz - highHz) * ((u - 0.5f) * 2);
    float f = 2.0f * std::sin(kPi * std::min(fc, 6000.0f) / kRate);
    float in = noise.Next();
    low += f * band;
    float high = in - low - q * band;
    band += f * high;
    out[first + i] += amp * band * shape(u) * ReleaseGain(float(i) / kRate, duration);
  }
}

// A gentle one-pole low-pass over the whole clip: takes the edge off the top without dulling it.
void Soften(std::vector<float>& s, float cutoffHz) {
  float a = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
  float y = 0;
  for (float& x : s) {
    y += a * (x - y);
    x = y;
  }
}

}  // namespace

std::vector<int16_t> SoundSynth::ToPcm(std::vector<float> signal, float peak) {
  // Fades first, so the level is set on what is actually heard.
  size_t n = signal.size();
  size_t fadeIn = std::min(n, size_t(0.002f * kRate));
  size_t fadeOut = std::min(n, size_t(0.008f * kRate));
  for (size_t i = 0; i < fadeIn; i++) signal[i] *= float(i) / float(fadeIn);
  for (size_t i = 0; i < fadeOut; i++) signal[n - 1 - i] *= float(i) / float(fadeOut);
  float top = 0;
  for (float x : signal) top = std::max(top, std::fabs(x));
  float scale = top > 1e-9f ? peak / top : 0.0f;
  std::vector<int16_t> pcm(n);
  for (size_t i = 0; i < n; i++) {
    // Symmetric limits: -32768 has no positive twin, and a full-scale step reads as clipping.
    float v = std::round(signal[i] * scale * 32767.0f);
    pcm[i] = int16_t(std::clamp(v, -32767.0f, 32767.0f));
  }
  return pcm;
}

AudioClip SoundSynth::LevelComplete() {
  auto s = Silence(1.0f);
  // C major climbing an octave, each note ringing into the next; the top note holds with a slight vibrato.
  const float notes[] = {523.25f, 659.26f, 783.99f};
  for (int i = 0; i < 3; i++) {
    float t = 0.1f * float(i);
    Add(s, {.start = t, .duration = 0.5f, .freq = notes[i], .amp = 0.5f, .decay = 5.0f});
    Add(s, {.start = t, .duration = 0.3f, .freq = notes[i] * 2, .amp = 0.1f, .decay = 9.0f,
            .wave = Wave::Triangle});
  }
  Add(s, {.start = 0.3f, .duration = 0.7f, .freq = 1046.5f, .amp = 0.55f, .decay = 3.2f, .vibratoHz = 5.5f,
          .vibratoDepth = 0.004f});
  Add(s, {.start = 0.3f, .duration = 0.7f, .freq = 1318.5f, .amp = 0.16f, .decay = 3.8f});
  Add(s, {.start = 0.3f, .duration = 0.7f, .freq = 1568.0f, .amp = 0.12f, .decay = 4.2f});
  Noise n(11);
  AddNoise(s, n, 0.3f, 0.35f, 5000, 6000, 5500, 0.05f, 0.6f, [](float u) { return std::exp(-8 * u); });
  Soften(s, 9000);
  return AudioClip("level_complete", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::CoinRewardOpen() {
  auto s = Silence(0.6f);
  AddBell(s, 0.0f, 0.3f, 987.77f, 0.45f, 10.0f);
  AddBell(s, 0.075f, 0.525f, 1318.5f, 0.6f, 6.0f);
  // A handful of small coins landing after the chime.
  Noise n(23);
  for (int i = 0; i < 5; i++) {
    float t = 0.13f + 0.055f * float(i) + n.Range(0.0f, 0.02f);
    AddBell(s, t, 0.6f - t, n.Range(2400.0f, 3600.0f), 0.09f * (1.0f - 0.12f * float(i)), 18.0f);
  }
  Soften(s, 10000);
  return AudioClip("coin_reward_open", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::PageSlide() {
  auto s = Silence(0.3f);
  Noise n(37);
  // Swells to its loudest a little before the middle, as air pushed by something passing.
  AddNoise(s, n, 0.0f, 0.3f, 500, 2600, 1100, 1.0f, 0.9f, [](float u) {
    float w = std::sin(kPi * std::pow(u, 0.8f));
    return w * w;
  });
  Soften(s, 4000);  // twice: a steeper slope, so the air has no hiss on top
  Soften(s, 4000);
  return AudioClip("page_slide", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::CarSelect() {
  auto s = Silence(0.12f);
  Noise n(41);
  AddNoise(s, n, 0.0f, 0.006f, 3000, 3200, 3000, 0.5f, 0.5f, [](float u) { return 1.0f - u; });
  Add(s, {.start = 0.002f, .duration = 0.11f, .freq = 720, .freqEnd = 230, .amp = 1.0f, .attack = 0.002f,
          .decay = 32.0f});
  Add(s, {.start = 0.002f, .duration = 0.06f, .freq = 1440, .freqEnd = 460, .amp = 0.2f, .attack = 0.002f,
          .decay = 60.0f, .wave = Wave::Triangle});
  Soften(s, 8000);
  return AudioClip("car_select", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::SkinUnlockSelect() {
  auto s = Silence(0.5f);
  // A quick run up a pentatonic scale, high and glassy, over a soft held note.
  const float run[] = {1318.5f, 1568.0f, 1760.0f, 2093.0f, 2349.3f, 2637.0f};
  for (int i = 0; i < 6; i++) {
    float t = 0.045f * float(i);
    Add(s, {.start = t, .duration = 0.5f - t, .freq = run[i], .amp = 0.35f, .attack = 0.002f, .decay = 13.0f});
    Add(s, {.start = t, .duration = 0.2f, .freq = run[i] * 2, .amp = 0.06f, .attack = 0.002f, .decay = 25.0f});
  }
  Add(s, {.start = 0.0f, .duration = 0.5f, .freq = 1046.5f, .amp = 0.14f, .attack = 0.03f, .decay = 4.0f});
  Noise n(53);
  AddNoise(s, n, 0.05f, 0.4f, 5200, 6000, 5600, 0.05f, 0.5f, [](float u) { return std::exp(-5 * u); });
  Soften(s, 11000);
  return AudioClip("skin_unlock_select", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::CarRewardGet() {
  auto s = Silence(1.0f);
  // Three short calls and a held chord on the fourth above.
  for (int i = 0; i < 3; i++)
    Add(s, {.start = 0.12f * float(i), .duration = 0.1f, .freq = 392.0f, .amp = 0.45f, .attack = 0.012f,
            .decay = 4.0f, .wave = Wave::Brass});
  const float chord[] = {523.25f, 659.26f, 783.99f};
  const float level[] = {0.5f, 0.28f, 0.24f};
  for (int i = 0; i < 3; i++)
    Add(s, {.start = 0.36f, .duration = 0.64f, .freq = chord[i], .amp = level[i], .attack = 0.02f,
            .decay = 1.6f, .vibratoHz = 5.0f, .vibratoDepth = 0.005f, .wave = Wave::Brass});
  Add(s, {.start = 0.36f, .duration = 0.64f, .freq = 261.63f, .amp = 0.2f, .attack = 0.03f, .decay = 1.4f,
          .wave = Wave::Triangle});
  Soften(s, 5500);
  return AudioClip("car_reward_get", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::ButtonTap() {
  auto s = Silence(0.08f);
  Noise n(67);
  AddNoise(s, n, 0.0f, 0.003f, 4000, 4500, 4000, 0.35f, 0.5f, [](float u) { return 1.0f - u; });
  Add(s, {.start = 0.0f, .duration = 0.08f, .freq = 1100, .freqEnd = 760, .amp = 1.0f, .attack = 0.0015f,
          .decay = 48.0f});
  Soften(s, 9000);
  return AudioClip("按钮", 1, ToPcm(std::move(s)));
}

std::vector<int16_t> SoundSynth::ToLoopPcm(std::vector<float> signal, float overlap, float peak) {
  size_t x = std::min(signal.size() / 2, size_t(overlap * kRate));
  size_t n = signal.size() - x;
  for (size_t i = 0; i < x; i++) {
    float u = float(i) / float(x);
    // Equal-power crossfade: the tail fades out as the head fades in.
    signal[i] = signal[i] * std::sin(u * kPi * 0.5f) + signal[n + i] * std::cos(u * kPi * 0.5f);
  }
  signal.resize(n);
  float top = 0;
  for (float v : signal) top = std::max(top, std::fabs(v));
  float scale = top > 1e-9f ? peak / top : 0.0f;
  std::vector<int16_t> pcm(n);
  for (size_t i = 0; i < n; i++) pcm[i] = int16_t(std::clamp(std::round(signal[i] * scale * 32767.0f), -32767.0f, 32767.0f));
  return pcm;
}

namespace {
// A bubble: a short sine whose pitch rises as it closes, the sound of water gulping.
void AddBubble(std::vector<float>& out, float start, float freq, float amp, float duration) {
  Add(out, {.start = start, .duration = duration, .freq = freq, .freqEnd = freq * 1.9f, .amp = amp,
            .attack = 0.002f, .decay = 4.0f / duration});
}

// A crackle: a burst of a few milliseconds of bright noise.
void AddCrackle(std::vector<float>& out, Noise& noise, float start, float amp, float length) {
  size_t first = size_t(start * kRate), count = size_t(length * kRate);
  float prev = 0;
  for (size_t i = 0; i < count && first + i < out.size(); i++) {
    float in = noise.Next();
    float high = in - prev;  // a first difference: only the top of the noise
    prev = in;
    out[first + i] += amp * high * std::exp(-6.0f * float(i) / float(count));
  }
}
}  // namespace

AudioClip SoundSynth::DigScrape() {
  auto s = Silence(0.16f);
  Noise n(71);
  // Grit: band noise chopped into grains of random loudness.
  std::vector<float> grit = Silence(0.16f);
  AddNoise(grit, n, 0.0f, 0.16f, 700, 1700, 900, 1.0f, 0.8f, [](float u) { return std::sin(kPi * std::sqrt(u)); });
  float grain = 1;
  for (size_t i = 0; i < grit.size(); i++) {
    if (i % 180 == 0) grain = n.Range(0.25f, 1.0f);
    s[i] += grit[i] * grain;
  }
  for (int i = 0; i < 6; i++) AddCrackle(s, n, n.Range(0.0f, 0.13f), n.Range(0.15f, 0.35f), 0.003f);
  Add(s, {.start = 0.0f, .duration = 0.08f, .freq = 140, .freqEnd = 90, .amp = 0.25f, .attack = 0.004f, .decay = 30.0f});
  Soften(s, 6000);
  return AudioClip("dig_scrape", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::PipePour() {
  const float overlap = 0.25f;
  auto s = Silence(2.0f + overlap);
  Noise n(83);
  // The body of a stream: low rushing noise, slowly breathing.
  AddNoise(s, n, 0.0f, 2.0f + overlap, 380, 520, 400, 0.55f, 1.2f,
           [](float u) { return 0.8f + 0.2f * std::sin(kTwoPi * 3.0f * u); });
  AddNoise(s, n, 0.0f, 2.0f + overlap, 1800, 2300, 1900, 0.12f, 1.0f, [](float) { return 1.0f; });
  // Bubbles all through it.
  for (float t = 0.0f; t < 2.0f + overlap - 0.05f; t += n.Range(0.012f, 0.05f))
    AddBubble(s, t, n.Range(380.0f, 1100.0f), n.Range(0.05f, 0.16f), n.Range(0.015f, 0.04f));
  Soften(s, 5000);
  return AudioClip("pipe_pour", 1, ToLoopPcm(std::move(s), overlap));
}

AudioClip SoundSynth::Splash() {
  auto s = Silence(0.3f);
  Noise n(97);
  AddNoise(s, n, 0.0f, 0.3f, 2600, 1400, 700, 1.0f, 0.7f, [](float u) { return std::exp(-9.0f * u); });
  for (int i = 0; i < 6; i++)
    AddBubble(s, n.Range(0.02f, 0.18f), n.Range(500.0f, 1300.0f), n.Range(0.1f, 0.22f), n.Range(0.02f, 0.05f));
  Soften(s, 8000);
  return AudioClip("splash", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::FireCrackle() {
  const float overlap = 0.3f;
  auto s = Silence(2.5f + overlap);
  Noise n(101);
  // A soft roar under sparse, uneven crackles and the odd pop.
  AddNoise(s, n, 0.0f, 2.5f + overlap, 220, 320, 240, 0.35f, 1.4f,
           [](float u) { return 0.75f + 0.25f * std::sin(kTwoPi * 2.0f * u + 1.0f); });
  for (float t = 0.0f; t < 2.5f + overlap - 0.02f; t += n.Range(0.02f, 0.14f))
    AddCrackle(s, n, t, n.Range(0.1f, 0.6f), n.Range(0.002f, 0.006f));
  for (int i = 0; i < 5; i++)
    Add(s, {.start = n.Range(0.0f, 2.4f), .duration = 0.05f, .freq = n.Range(160.0f, 260.0f), .freqEnd = 90,
            .amp = 0.25f, .attack = 0.001f, .decay = 60.0f});
  Soften(s, 7000);
  return AudioClip("fire_crackle", 1, ToLoopPcm(std::move(s), overlap));
}

AudioClip SoundSynth::FireHiss() {
  auto s = Silence(0.6f);
  Noise n(113);
  AddNoise(s, n, 0.0f, 0.6f, 3500, 5200, 4200, 1.0f, 1.1f, [](float u) {
    return std::min(1.0f, u * 12.0f) * std::exp(-3.5f * u);
  });
  for (int i = 0; i < 8; i++) AddCrackle(s, n, n.Range(0.02f, 0.4f), n.Range(0.1f, 0.3f), 0.003f);
  Soften(s, 9000);
  return AudioClip("fire_hiss", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::FireOut() {
  auto s = Silence(0.6f);
  // Down a little and then up: the relief of a fire gone, two bells a fifth apart.
  AddBell(s, 0.0f, 0.25f, 783.99f, 0.45f, 12.0f);
  AddBell(s, 0.09f, 0.51f, 1174.7f, 0.6f, 6.5f);
  Add(s, {.start = 0.09f, .duration = 0.5f, .freq = 587.33f, .amp = 0.18f, .attack = 0.01f, .decay = 5.0f,
          .wave = Wave::Triangle});
  Noise n(127);
  AddNoise(s, n, 0.09f, 0.35f, 5200, 6000, 5500, 0.04f, 0.6f, [](float u) { return std::exp(-6 * u); });
  Soften(s, 10000);
  return AudioClip("fire_out", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::LevelButton() {
  auto s = Silence(0.1f);
  Noise n(131);
  // The press and, a moment later, the catch.
  AddCrackle(s, n, 0.0f, 0.6f, 0.004f);
  Add(s, {.start = 0.0f, .duration = 0.06f, .freq = 420, .freqEnd = 260, .amp = 0.8f, .attack = 0.001f, .decay = 55.0f});
  AddCrackle(s, n, 0.035f, 0.45f, 0.003f);
  Add(s, {.start = 0.035f, .duration = 0.065f, .freq = 900, .freqEnd = 700, .amp = 0.45f, .attack = 0.001f,
          .decay = 70.0f, .wave = Wave::Triangle});
  Soften(s, 8000);
  return AudioClip("level_button", 1, ToPcm(std::move(s)));
}

AudioClip SoundSynth::PlatformSlide() {
  const float overlap = 0.2f;
  auto s = Silence(1.2f + overlap);
  Noise n(137);
  std::vector<float> grind = Silence(1.2f + overlap);
  AddNoise(grind, n, 0.0f, 1.2f + overlap, 260, 420, 300, 1.0f, 1.0f, [](float) { return 1.0f; });
  // Stone over stone: the grind catches and lets go.
  float level = 0.7f, target = 0.7f;
  for (size_t i = 0; i < grind.size(); i++) {
    if (i % 700 == 0) target = n.Range(0.35f, 1.0f);
    level += (target - level) * 0.004f;
    s[i] += grind[i] * level;
  }
  Add(s, {.start = 0.0f, .duration = 1.2f + overlap, .freq = 82, .amp = 0.18f, .attack = 0.0f, .wave = Wave::Triangle});
  Soften(s, 3000);
  return AudioClip("platform_slide", 1, ToLoopPcm(std::move(s), overlap));
}

AudioClip SoundSynth::GemChime() {
  auto s = Silence(0.5f);
  AddBell(s, 0.0f, 0.5f, 1318.5f, 0.5f, 7.0f);
  AddBell(s, 0.06f, 0.44f, 1975.5f, 0.45f, 8.0f);
  Noise n(139);
  AddNoise(s, n, 0.02f, 0.3f, 6000, 6000, 6000, 0.05f, 0.5f, [](float u) { return std::exp(-6 * u); });
  Soften(s, 11000);
  return AudioClip("gem_chime", 1, ToPcm(std::move(s)));
}

std::vector<AudioClip> SoundSynth::GameClips() {
  std::vector<AudioClip> clips;
  clips.push_back(LevelComplete());
  clips.push_back(CoinRewardOpen());
  clips.push_back(PageSlide());
  clips.push_back(CarSelect());
  clips.push_back(SkinUnlockSelect());
  clips.push_back(CarRewardGet());
  clips.push_back(ButtonTap());
  clips.push_back(DigScrape());
  clips.push_back(PipePour());
  clips.push_back(Splash());
  clips.push_back(FireCrackle());
  clips.push_back(FireHiss());
  clips.push_back(FireOut());
  clips.push_back(LevelButton());
  clips.push_back(PlatformSlide());
  clips.push_back(GemChime());
  return clips;
}
