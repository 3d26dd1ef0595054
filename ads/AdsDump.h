// The "ads" key of the automation dump: the adapters, the attempt lists, running tasks, what shows now,
// the banner and the pacing state.
#pragma once
#include <nlohmann/json.hpp>

class AdsDump {
 public:
  static void Install();
  static nlohmann::json Build();
};
