/*
 * Both contact callbacks let through only objects on the water layer and hand them to Exit, which
 * picks an exit by a turn counter shared by all drops and leaves the move itself to that
 * PipeExitPoint.
 */
#include "gameplay/PipeEnterPoint.h"

#include "gameplay/PipeExitPoint.h"
#include "gameplay/WaterDrop.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Collision.h"

DOUSE_COMPONENT(PipeEnterPoint) {
  t.Field("tapAndHoldShoot", &PipeEnterPoint::tapAndHoldShoot);
  t.Field("particlePosition", &PipeEnterPoint::particlePosition);
  t.Field("exitPipes", &PipeEnterPoint::exitPipes);
  t.Field("m_WaterLayer", &PipeEnterPoint::m_WaterLayer);
}

void PipeEnterPoint::OnCollisionEnter(const Collision& c) {
  if (c.object && c.object->Layer() == m_WaterLayer) Exit(c.object);
}

void PipeEnterPoint::OnCollisionStay(const Collision& c) {
  if (c.object && c.object->Layer() == m_WaterLayer) Exit(c.object);
}

void PipeEnterPoint::Exit(SceneObject* water) {
  if (exitPipes.empty() || !water) return;
  auto* drop = water->GetComponent<WaterDrop>();
  if (!drop) return;
  // The counter wraps here, just before use, so it always fits the list's present size: with two
  // exits, drops go to 0, 1, then 2 becomes 0.
  if (m_lastExitIdx < 0 || m_lastExitIdx >= int(exitPipes.size())) m_lastExitIdx = 0;
  // An exit removed from the level still takes its turn, so the others keep their order.
  if (PipeExitPoint* exit = exitPipes[size_t(m_lastExitIdx)].Get()) exit->Exit(drop);
  m_lastExitIdx++;
}
