// A water source of a level: tells its spawner when to pour. Most pipes start on the first finger
// release; a Hold pipe only when forced (its tower button), a Button pipe when its level button is pushed.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class PipeSpawnerSettings;
class WaterSpawner;

class WaterPipe : public Component {
 public:
  Ref<PipeSpawnerSettings> SpawnerSettings;
  Ref<::WaterSpawner> WaterSpawner;
  float LifeTime = 5.0f;  // seconds each particle lives

  void Awake() override;
  void Start() override;
  // Pours the spawner's default count once; `force` also starts a Hold pipe.
  void StartEmitWater(bool force);
  void StopEmitWater();
  bool IsStartEmit() const { return m_isStartEmit; }

 private:
  friend class WaterTowerSpawnButton;  // stops its pipe by hand on release
  void ApplySettings();
  bool m_isStartEmit = false;
};
