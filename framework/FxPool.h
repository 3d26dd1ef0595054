// A pool of short-lived effects made from one template. Dismissed effects wait hidden in an idle list
// for the next Create; at most MaxNum of them are kept, the oldest going first.
#pragma once
#include <deque>

#include "platform/Component.h"
#include "platform/Ref.h"

class AutoDesactive;
class SceneObject;

class FxPool : public Component {
 public:
  Ref<SceneObject> ItemTemplate;  // carries an AutoDesactive

  // An idle effect, or a new copy of the template under the pool named "<template>_<count>"; activated
  // and with its self-dismiss sequence started afresh. Null when there is no template.
  SceneObject* Create();
  // Hides the effect and puts it at the end of the idle list, then trims the list to MaxNum.
  void Dismiss(AutoDesactive* item);

  int IdleCount() const { return int(m_list.size()); }
  int CreatedCount() const { return m_count; }

 private:
  // Effects destroyed while idle (hidden ones set to go when invisible, clip events) drop out here.
  void DropDead();

  std::deque<Ref<AutoDesactive>> m_list;
  int m_count = 0;

 public:
  int MaxNum = 120;
};
