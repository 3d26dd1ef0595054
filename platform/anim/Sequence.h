// Tweens, waits and calls laid out on one timeline and run as a single tween:
//   auto s = Tween::NewSequence();
//   s->Append(Tween::Scale(star, 1.2f, 0.2f))->Append(Tween::Scale(star, 1, 0.1f))
//    ->AppendInterval(0.5f)->AppendCallback([] { ... })->Join(Tween::Fade(star, 0, 0.3f));
// A tween given to a sequence leaves the running list: the sequence's clock (and its time mode) drives
// it. Calls run once per pass when the timeline passes them going forward.
#pragma once
#include <functional>
#include <vector>

#include "platform/anim/Tween.h"

class Sequence : public Tween {
 public:
  Sequence() : Tween(0) { m_ease = Ease::Linear; }

  SequencePtr Append(const TweenPtr& t);           // after everything so far
  SequencePtr Join(const TweenPtr& t);             // with the last one appended or inserted
  SequencePtr Insert(float time, const TweenPtr& t);
  SequencePtr AppendInterval(float seconds);
  SequencePtr AppendCallback(std::function<void()> fn);
  SequencePtr InsertCallback(float time, std::function<void()> fn);

 protected:
  void Render(float p, int loop, bool backward) override;
  void CollectChildren(std::vector<TweenPtr>& out) const override;

 private:
  struct Item {
    float start;
    TweenPtr tween;              // or a call
    std::function<void()> call;
  };
  void Place(float start, const TweenPtr& t);
  void RenderTo(float time);
  void Rewind();
  SequencePtr Self();

  std::vector<Item> m_items;  // by start, in the order added for equal starts
  float m_cursor = 0;         // where Append puts the next one
  float m_lastStart = 0;      // where Join puts the next one
  float m_pos = 0;            // the timeline time last shown
  bool m_includeStart = true;
  int m_lastLoop = -1;
};
