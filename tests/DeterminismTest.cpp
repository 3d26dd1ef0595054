// The simulation is pinned: the first level of group B, played headless by its solution from seed 1,
// ends in one exact state. Any change to what the water, the physics or the level logic compute moves
// the pin, so such a change is always a conscious one.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PlayDouse.h"
#include "ScratchDir.h"

namespace {

// The hash of the pinned state below. When you change the simulation on purpose (the water solver,
// physics, the level's map or its solution), run this test, check that the level still plays as it
// should, and paste the hash the failure prints here, saying why in the commit message.
constexpr const char* kPinnedState = "3f434eff85a3d6fb";

// The state that must come out the same: frame count, the level's result, every house, and where the
// water is (the dump's waterDigest). Real time and the drawing stay out.
std::string StableState(const nlohmann::json& dump) {
  // Where a house shows on the screen is the camera's business, not the simulation's.
  nlohmann::json houses = dump.at("houses");
  for (auto& h : houses) h.erase("screen");
  nlohmann::json s = {{"frame", dump.at("frame")},         {"GameState", dump.at("GameState")},
                      {"level", dump.at("level")},         {"FinishCount", dump.at("FinishCount")},
                      {"WinTime", dump.at("WinTime")},     {"Poured", dump.at("Poured")},
                      {"particles", dump.at("particles")}, {"waterDigest", dump.at("waterDigest")},
                      {"houses", houses}};
  return s.dump();
}

std::string Fnv1a(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

std::string PlayAndDump(const ScratchDir& dir, const std::string& name, const std::string& first = "") {
  std::string err;
  const std::string file = dir.File(name);
  int rc = PlayDouse(first + "frames 2\nlevel 1\nhint\nwaitwin 20\nexpect Won == true\nframes 30\ndump " + file + "\n", 1, err);
  EXPECT_EQ(rc, 0) << err;
  return rc == 0 ? StableState(nlohmann::json::parse(dir.Read(name))) : std::string();
}

TEST(Determinism, TheFirstLevelPlayedByItsSolutionEndsInThePinnedState) {
  ScratchDir dir;
  const std::string first = PlayAndDump(dir, "first.json");
  ASSERT_FALSE(first.empty());
  // The same script and seed twice give the same state: nothing reads the real clock or an unseeded generator.
  EXPECT_EQ(PlayAndDump(dir, "second.json"), first) << "two runs of one script and seed differ";
  EXPECT_EQ(Fnv1a(first), kPinnedState)
      << "The simulation's result changed. If you meant to change it, set kPinnedState in "
         "tests/DeterminismTest.cpp to \""
      << Fnv1a(first) << "\". The state now: " << first;
}

// The level playthroughs play with drawing off; what they prove must hold for the game as it is drawn.
// The same script with drawing off ends in the pinned state, which the test above reaches drawn.
TEST(Determinism, PlayIsTheSameWithDrawingOff) {
  ScratchDir dir;
  const std::string undrawn = PlayAndDump(dir, "undrawn.json", "draw off\n");
  ASSERT_FALSE(undrawn.empty());
  EXPECT_EQ(Fnv1a(undrawn), kPinnedState)
      << "With drawing off the level ends in another state than the pinned one, which it reaches drawn "
         "(unless TheFirstLevelPlayedByItsSolutionEndsInThePinnedState fails too: then the simulation "
         "changed). The state with drawing off: "
      << undrawn;

  // With nothing drawn there is no current frame to shoot, until drawing is back on.
  std::string err;
  EXPECT_EQ(PlayDouse("draw off\nframes 3\nshot " + dir.File("off.png") + "\n", 1, err), 1);
  EXPECT_NE(err.find("drawing is off"), std::string::npos) << err;
  EXPECT_EQ(PlayDouse("draw off\nframes 3\ndraw on\nframes 1\nshot " + dir.File("on.png") + "\n", 1, err), 0) << err;
}

}  // namespace
