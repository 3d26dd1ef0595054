// The tracker host: one per run (it survives scene loads); starts the other trackers in order when it is
// created, then marks the trackers as started.
#pragma once
#include <memory>
#include <vector>

#include "analytics/IAnalysis.h"
#include "platform/Component.h"

class Analysis : public Component {
 public:
  static Analysis* Instance();

  std::vector<std::unique_ptr<IAnalysis>> list;

  void Awake() override;
  void OnDestroy() override;
  void Init();
};
