// The game binary plays the first level by its solution in each A/B group and goes on from the success
// screen: three plays of several seconds each, so in the slow tier.
#include <string>

#include <gtest/gtest.h>

#include "PlayDouse.h"

namespace {

TEST(UIManagerBinaryTest, AWonLevelShowsTheSuccessScreenOfThePlayersGroupAndNextGoesOn) {
  const struct {
    int group;
    const char* templ;
  } cases[] = {{0, "SuccScreenPrefab"}, {1, "SuccScreenOldPrefab"}, {2, "SuccScreenOldPrefab"}};
  for (const auto& c : cases) {
    std::string err;
    int rc = PlayDouse(std::string("frames 2\nhint\nwait 8\n") +
                      "expect screens.0.class == \"SuccScreen\"\n"
                      "expect screens.0.template == \"" + c.templ + "\"\n"
                      "click ClickNextLevel\nframes 2\n"
                      "expect CurrentLevel == 2\n"
                      "expect GameState == \"Gaming\"\n",
                  c.group, err);
    EXPECT_EQ(rc, 0) << "group " << c.group << ": " << err;
  }
}

}  // namespace
