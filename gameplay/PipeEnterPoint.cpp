#include "gameplay/PipeEnterPoint.h"

#include "gameplay/PipeExitPoint.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/Collision.h"
#include "platform/water/WaterParticle.h"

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
  if (exitPipes.empty()) return;
  auto* drop = water->GetComponent<WaterParticle>();
  if (!drop) return;
  if (m_lastExitIdx < 0 || m_lastExitIdx >= int(exitPipes.size())) m_lastExitIdx = 0;
  if (PipeExitPoint* exit = exitPipes[size_t(m_lastExitIdx)].Get()) exit->Exit(drop);
  m_lastExitIdx++;
}
