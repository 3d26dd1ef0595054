#include "gameplay/ParticleModify.h"

#include "platform/TypeRegistry.h"
#include "platform/fx/ParticleSystem.h"

DOUSE_COMPONENT(ParticleModify) { t.Field("PsrColorNeedSets", &ParticleModify::PsrColorNeedSets); }

void ParticleModify::SetColor(Color c) {
  // Each effect has its own tint, so tinting one leaves the template and the other copies alone.
  for (auto& ps : PsrColorNeedSets)
    if (ps) ps->Tint = c;
}
