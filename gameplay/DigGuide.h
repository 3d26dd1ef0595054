// A level's own lesson in digging: a dotted line along the stroke to draw and a finger that slides along
// it again and again, on the dirt and under the pieces. The first time the player digs, the guide fades
// out over FadeTime seconds and stays gone for the rest of that play; a retry builds the level, and with
// it the guide, again. The level builder makes the dots (children "Dot") and the finger (child "Finger",
// a PathFollower along the stroke) from the map.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class PathFollower;
class SceneObject;
class SpriteRenderer;

class DigGuide : public Component {
 public:
  float FadeTime = 0.3f;     // seconds from the first dig to gone
  float RestTime = 0.5f;     // seconds the finger rests at the end of the stroke before it starts over
  Ref<PathFollower> Finger;  // runs the stroke once, then rests and starts again

  // Starts the fade; later calls change nothing.
  void Dismiss();
  bool Dismissed() const { return m_dismissed; }
  float Alpha() const { return m_alpha; }  // 1 fully shown, 0 gone
  // Dismisses every guide below `level`: the player has started digging.
  static void DismissIn(SceneObject* level);
  // Hides every guide below `level` at once, for the rest of that play: a guide that is not wanted there.
  static void RemoveIn(SceneObject* level);

  void Update() override;

 private:
  struct Faded {
    Ref<SpriteRenderer> sprite;
    float alpha;  // its own alpha when the fade began
  };
  bool m_dismissed = false;
  float m_alpha = 1;
  float m_rest = 0;
  std::vector<Faded> m_faded;
};
