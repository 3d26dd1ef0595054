#include "ads/ABTest.h"

#include "platform/Random.h"
#include "platform/Time.h"

int ABTest::GroupOfDraw(float v) {
  if (v < 1.0f / 3.0f) return 0;
  if (v < 2.0f / 3.0f) return 1;
  return 2;
}

void ABTest::Init(const std::string& name) {
  // The millisecond part of the clock seeds the shared generator (pinned by --seed).
  Random::InitState(int(Time::NowUnixMs() % 1000));
  const int drawn = GroupOfDraw(Random::Value());
  m_value = std::make_unique<IntAttrValue>(name, drawn);
  m_value->Init();
}
