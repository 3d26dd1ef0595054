// The game binary on a stand-in Android phone: a won level after the pacing time brings the
// interstitial on the next-level button; closing it starts the next level and records it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "data/AttrName.h"
#include "platform/PrefStore.h"

namespace {

// Seeds a data folder with a stored group and a services file, runs the game on it as a child
// process under a script, then judges the run by its exit status, the screenshot and the analytics
// lines it left.
TEST(AdsPlaythroughTest, AnInterstitialAfterLevelThreeIsShownClosedAndRecorded) {
  ScratchDir dir;
  const std::string data = dir.File("data");
  // The group must be stored and the store closed before the game starts, since the game opens
  // this same folder.
  PrefStore::Open(data);
  PrefStore::SetInt(AttrName::ABLevel, 1);
  PrefStore::Close();
  // From here this process keeps its own store in memory, apart from the game's folder.
  PrefStore::OpenInMemory();
  // The one second set here is shorter than the script's "wait 2" before it clicks AdClose.
  dir.Write("data/services.json", R"({"device": {"platform": "android", "country": "tr", "language": "tr"},
                                      "networks": {"admob": {"closeAfterSeconds": 1}}})");
  dir.Write("s.txt",
            "frames 2\n"
            "level 3\n"
            "wait 26\n"  // more than the 25 s the pacing asks for since the start
            "hint\n"
            "waitwin 20\n"
            "wait 4\n"
            "expect ads.interstitial.0 == \"AdMob_1\"\n"
            "expect ads.showing == null\n"
            "click ClickNextLevel\n"
            "frames 6\n"
            "expect ads.showing.kind == \"interstitial\"\n"
            "expect ads.showing.network == \"admob\"\n"
            "expect ads.showing.unit == \"fake-admob/interstitial-1\"\n"
            "expect appPaused == true\n"
            "shot " + dir.File("card.png") + "\n"
            "wait 2\n"
            "click AdClose\n"
            "frames 6\n"
            "expect ads.showing == null\n"
            "expect ads.pacing.lastInterstitialLevel == 3\n"
            "expect CurrentLevel == 4\n"
            "expect GameState == \"Gaming\"\n"
            "expect appPaused == false\n");
  std::string cmd = std::string(DOUSE_BINARY) + " --headless --seed 1 --data-dir " + data + " --script " +
                    dir.File("s.txt") + " 2>" + dir.File("err.txt") + " >/dev/null";
  int rc = std::system(cmd.c_str());
  std::ifstream e(dir.File("err.txt"));
  std::string err((std::istreambuf_iterator<char>(e)), {});
  // system() returns a wait status, so WEXITSTATUS means something only after a normal exit.
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << err;
  EXPECT_GT(std::filesystem::file_size(dir.File("card.png")), 1000u);
  bool shown = false, recorded = false;
  std::ifstream events(dir.File("data/analytics.jsonl"));
  for (std::string l; std::getline(events, l);) {
    // Not const on purpose: [] on a missing key then adds a null, which matches no string, so
    // other kinds of event pass by.
    auto j = nlohmann::json::parse(l);
    if (j["kind"] == "ad" && j["action"] == "show" && j["adType"] == "interstitial" && j["network"] == "admob")
      shown = true;
    // p3 is compared as text; a JSON number 3 would not match.
    if (j["kind"] == "progression" && j["p1"] == "ReplayPage" && j["p2"] == "carry" && j["p3"] == "3") recorded = true;
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(recorded);
}

}  // namespace
