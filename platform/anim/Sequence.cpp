/*
 * Keeps tweens and calls on a timeline sorted by start time and plays it by moving the children to
 * a given time. The building methods add items and stretch m_duration, which the base class then
 * treats as the length of one pass. During play, Tween::Goto calls Render, which turns progress
 * into a timeline time for RenderTo. m_pos and m_includeStart remember where the last step ended,
 * which decides the calls the next one runs.
 */
#include "platform/anim/Sequence.h"

#include <algorithm>

SequencePtr Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

// The length is read here, so a tween's delay and loops must be set before it is added.
void Sequence::Place(float start, const TweenPtr& t) {
  t->m_inSequence = true;
  t->m_paused = false;
  float length = t->m_loops < 0 ? t->m_delay + t->m_duration : t->TotalDuration();
  if (t->m_loops < 0) t->m_loops = 1;  // an endless tween cannot end a timeline: one pass
  auto at = std::upper_bound(m_items.begin(), m_items.end(), start, [](float s, const Item& i) { return s < i.start; });
  m_items.insert(at, {start, t, nullptr});
  m_lastStart = start;
  m_duration = std::max(m_duration, start + length);
}

SequencePtr Sequence::Append(const TweenPtr& t) {
  if (!t) return Self();
  float length = t->m_loops < 0 ? t->m_delay + t->m_duration : t->TotalDuration();
  Place(m_cursor, t);
  m_cursor += length;
  return Self();
}

SequencePtr Sequence::Join(const TweenPtr& t) {
  if (!t) return Self();
  float start = m_lastStart;
  Place(start, t);
  // Place has already cut an endless tween to one pass, so TotalDuration is finite here.
  m_cursor = std::max(m_cursor, start + t->TotalDuration());
  return Self();
}

// Leaves m_cursor alone, so Append carries on from where it was, while a following Join lines up
// with this tween.
SequencePtr Sequence::Insert(float time, const TweenPtr& t) {
  if (!t) return Self();
  Place(std::max(0.0f, time), t);
  return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
  m_cursor += std::max(0.0f, seconds);
  m_duration = std::max(m_duration, m_cursor);
  return Self();
}

SequencePtr Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(m_cursor, std::move(fn)); }

SequencePtr Sequence::InsertCallback(float time, std::function<void()> fn) {
  time = std::max(0.0f, time);
  auto at = std::upper_bound(m_items.begin(), m_items.end(), time, [](float s, const Item& i) { return s < i.start; });
  m_items.insert(at, {time, nullptr, std::move(fn)});
  m_duration = std::max(m_duration, time);
  return Self();
}

void Sequence::CollectChildren(std::vector<TweenPtr>& out) const {
  for (auto& i : m_items)
    if (i.tween) out.push_back(i.tween);
}

void Sequence::RenderTo(float time) {
  SequencePtr keep = Self();  // a call may kill or drop the sequence
  const bool forward = time >= m_pos;
  const float from = m_pos;
  // Only the first forward step of a pass includes its starting time. A later step from 0.2 to 0.5
  // runs calls at 0.3 and 0.5, but not at 0.2.
  const bool inclusive = m_includeStart;
  if (forward) m_includeStart = false;
  m_pos = time;
  auto live = [](const Item& i) { return i.tween && !i.tween->m_killed; };
  auto end = [](const Item& i) { return i.start + i.tween->TotalDuration(); };
  // Several tweens may share a target: the one running at `time` is shown last so its pose wins. Before
  // it, the finished ones (and the calls, in timeline order), then the ones not reached yet, latest first.
  for (size_t i = 0; i < m_items.size() && !m_killed; i++) {
    Item& item = m_items[i];
    if (live(item) && end(item) <= time) {
      item.tween->Goto(item.tween->TotalDuration());
    } else if (forward && item.call && (inclusive ? item.start >= from : item.start > from) && item.start <= time) {
      item.call();
    }
  }
  for (size_t i = m_items.size(); i-- > 0 && !m_killed;) {
    Item& item = m_items[i];
    if (live(item) && item.start > time && item.tween->m_started) item.tween->Goto(time - item.start);
  }
  for (size_t i = 0; i < m_items.size() && !m_killed; i++) {
    Item& item = m_items[i];
    if (live(item) && item.start <= time && end(item) > time) item.tween->Goto(time - item.start);
  }
}

void Sequence::Rewind() {
  // Starts are never negative, so -1 lies before them all: started children return to their start
  // pose and can complete again. Moving backwards runs no calls.
  RenderTo(-1);
  m_pos = 0;
  m_includeStart = true;
}

void Sequence::Render(float p, int loop, bool backward) {
  // Clamped because an overshooting ease would leave the timeline.
  float time = std::clamp(Easing::Evaluate(m_ease, p), 0.0f, 1.0f) * m_duration;
  if (m_lastLoop >= 0 && loop != m_lastLoop) {
    // Finish the pass that ended, then start the new one where it begins.
    bool wasBackward = m_loopType == LoopType::Yoyo && m_lastLoop % 2 == 1;
    RenderTo(wasBackward ? 0 : m_duration);
    if (m_loopType == LoopType::Restart) Rewind();
    else if (!backward) m_includeStart = true;
  }
  m_lastLoop = loop;
  // Finishing the old pass may have run a call that killed the sequence.
  if (!m_killed) RenderTo(time);
}
