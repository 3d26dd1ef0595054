// Tints a set of particle effects at once (a scene binding calls SetColor).
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class ParticleSystem;

class ParticleModify : public Component {
 public:
  std::vector<Ref<ParticleSystem>> PsrColorNeedSets;

  void SetColor(Color c);
};
