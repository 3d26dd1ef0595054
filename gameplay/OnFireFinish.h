// A burning house. Each water particle that reaches it is one unit of water; when it has taken
// waterToPutOutFire units its fire goes out, water passes through it from then on, and the level is won
// once every house is out.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Animation;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;

class OnFireFinish : public Component {
 public:
  bool isFloatingHouse = false;
  int waterToPutOutFire = 20;
  Ref<SpriteRenderer> HouseSpriteRenderer;
  Ref<Animation> housePutOutFireAnim;  // played once when the fire goes out
  Ref<SceneObject> fillObject;         // the bar's fill; its local x scale is the fire left
  Ref<SceneObject> fillContainer;      // the whole bar, shown while the house is being doused
  Ref<SceneObject> firePsPref;         // the fire, made under the house when it first starts
  Ref<SceneObject> smokePsPref;        // a smoke puff, made under the house while it is doused
  int m_WaterLayer = 4;
  float m_stayCheckInterval = 0.05f;

  static constexpr int kPassLayer = 16;  // collides with nothing on the water's layer
  static constexpr float kSmokeInterval = 0.8f;

  float Percent() const;
  int Remain() const;
  bool IsFirPutOut() const { return m_isFirPutOut; }
  int Water() const { return m_water; }
  ParticleSystem* FireFx() const;

  void Awake() override;
  void Start() override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionStay(const Collision& c) override;

  void SetPercentBar(float per);
  void OnWaterTap(SceneObject* water);
  // One unit of water.
  void PutOutFire();
  void OnFireOut();
  // The house and everything under it moves to the layer water passes through.
  void AllowWaterPass();

 private:
  int m_water = 0;
  Ref<SceneObject> m_fireFx;
  float m_lastSmokeTime = 0;
  bool m_isFirPutOut = false;
  float m_lastStayCheckTime = 0;
};
