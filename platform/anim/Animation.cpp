/*
 * Plays named clips on one object, with a state for each loaded name that holds its time, speed
 * and playing flag. Methods that use the states call EnsureStates first, which rebuilds them when
 * Clips has changed. Enabled players join a process-wide list; StepAll walks it and Step advances
 * the clips that are playing.
 */
#include "platform/anim/Animation.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(Animation) {
  t.Field("Clips", &Animation::Clips);
  t.Field("DefaultClip", &Animation::DefaultClip);
  t.Field("PlayAutomatically", &Animation::PlayAutomatically);
  t.Operation("Play", static_cast<bool (Animation::*)()>(&Animation::Play));
  t.Operation("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
  t.Operation("PlayFromStart", &Animation::PlayFromStart);
}

namespace {
std::vector<Animation*>& Animations() {
  static std::vector<Animation*> list;
  return list;
}
}  // namespace

void Animation::EnsureStates() const {
  if (m_loaded == Clips) return;
  std::vector<State> states;
  for (auto& name : Clips) {
    State s;
    // A known name keeps its time, speed and playing flag. When Clips goes from {a, b} to {b, c},
    // b carries on, a is dropped and c is added stopped.
    if (const State* old = Find(name)) {
      s = *old;
    } else {
      s.name = name;
      try {
        s.playback.Source = Clip::Get(name);
      } catch (const ResourceLoadError& e) {
        Log::Error("Animation on " + Object()->Path() + ": " + e.what());
        // A clip that fails to load gets no state. m_loaded still takes the full list below, so
        // the load is not tried again until Clips changes.
        continue;
      }
    }
    states.push_back(std::move(s));
  }
  m_states = std::move(states);
  m_loaded = Clips;
}

Animation::State* Animation::Find(const std::string& name) {
  return const_cast<State*>(static_cast<const Animation*>(this)->Find(name));
}

const Animation::State* Animation::Find(const std::string& name) const {
  for (auto& s : m_states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animation::AddClip(std::shared_ptr<const Clip> clip) {
  Clip::Add(clip);
  if (std::find(Clips.begin(), Clips.end(), clip->Name) == Clips.end()) Clips.push_back(clip->Name);
  EnsureStates();
}

const std::string& Animation::DefaultClipName() const {
  static const std::string none;
  if (!DefaultClip.empty()) return DefaultClip;
  return Clips.empty() ? none : Clips.front();
}

bool Animation::HasClip(const std::string& name) const {
  EnsureStates();
  return Find(name) != nullptr;
}

bool Animation::Play() { return Play(DefaultClipName()); }

bool Animation::Play(const std::string& name) {
  EnsureStates();
  State* s = Find(name);
  if (!s) {
    Log::Warning("Animation on " + Object()->Path() + ": no clip \"" + name + "\"");
    return false;
  }
  // Stop rewinds the others, while `s` keeps its own time. Stop also calls EnsureStates, but that
  // returns early as Clips is unchanged, so `s` stays valid.
  for (auto& other : m_states)
    if (&other != s && other.playing) Stop(other.name);
  s->playing = true;
  return true;
}

void Animation::Stop() {
  EnsureStates();
  for (auto& s : m_states) Stop(s.name);
}

void Animation::Stop(const std::string& name) {
  EnsureStates();
  if (State* s = Find(name)) {
    s->playing = false;
    s->playback.Start(0);
  }
}

bool Animation::IsPlaying() const {
  EnsureStates();
  return std::any_of(m_states.begin(), m_states.end(), [](const State& s) { return s.playing; });
}

bool Animation::IsPlaying(const std::string& name) const {
  EnsureStates();
  const State* s = Find(name);
  return s && s->playing;
}

void Animation::SetTime(const std::string& name, float seconds) {
  EnsureStates();
  if (State* s = Find(name)) s->playback.Start(seconds);
}

void Animation::SetNormalizedTime(const std::string& name, float t) {
  EnsureStates();
  // t is a share of the length: 0.5 on a 2 second clip gives 1 second.
  if (State* s = Find(name)) s->playback.Start(t * s->playback.Length());
}

void Animation::SetSpeed(const std::string& name, float speed) {
  EnsureStates();
  if (State* s = Find(name)) s->speed = speed;
}

float Animation::GetTime(const std::string& name) const {
  EnsureStates();
  const State* s = Find(name);
  return s ? s->playback.Time() : 0;
}

float Animation::GetNormalizedTime(const std::string& name) const {
  EnsureStates();
  const State* s = Find(name);
  return s ? s->playback.NormalizedTime() : 0;
}

void Animation::Sample() {
  EnsureStates();
  for (auto& s : m_states)
    if (s.playing) s.playback.Sample(Object());
}

void Animation::MoveToNormalizedTime(float t) {
  const std::string name = DefaultClipName();
  SetNormalizedTime(name, t);
  if (!Play(name)) return;
  // Sample poses only playing clips, which is why Play comes first. Stop then rewinds the time and
  // leaves the pose.
  Sample();
  Stop();
}

void Animation::PlayFromStart() {
  SetEnabled(false);
  SetEnabled(true);
  Stop();
  SetTime(DefaultClipName(), 0);
  Play();
}

void Animation::Step(float dt) {
  EnsureStates();
  Ref<Animation> self = this;
  for (size_t i = 0; i < m_states.size(); i++) {
    if (!m_states[i].playing) continue;
    // Copied, because an event handler run by Advance may rebuild m_states, and index i could then
    // belong to another clip.
    std::string name = m_states[i].name;
    bool ended = m_states[i].playback.Advance(Object(), dt * m_states[i].speed);
    // An event handler may have destroyed us or changed the clips.
    if (!self) return;
    State* s = Find(name);
    // Checked again after the handlers: a clip they stopped, rewound or removed is left as they
    // put it.
    if (ended && s && s->playing && s->playback.AtEnd()) Stop(name);
  }
}

void Animation::StepAll(float dt) {
  // Stepping can enable, disable or destroy players and so change the list. A player disabled
  // meanwhile is skipped, and one enabled meanwhile waits for the next call.
  std::vector<Ref<Animation>> snapshot(Animations().begin(), Animations().end());
  for (auto& r : snapshot)
    if (Animation* a = r.Get(); a && a->IsActiveAndEnabled()) a->Step(dt);
}

void Animation::OnEnable() {
  Animations().push_back(this);
  if (PlayAutomatically && !DefaultClipName().empty()) Play();
}

void Animation::OnDisable() {
  auto& list = Animations();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  Stop();
}

// Takes the pointer out of the list even if OnDisable has not run; if it has, the erase finds
// nothing.
void Animation::OnDestroy() {
  auto& list = Animations();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
