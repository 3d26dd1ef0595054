// Every example program runs through the shared loop: headless, on its demo script when it has one, it
// exits 0 and leaves a screenshot of its last frame with a picture in it.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunProgram.h"
#include "ScratchDir.h"
#include "platform/Image.h"

namespace {

std::vector<std::string> ExampleNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(std::string(DOUSE_SOURCE_DIR) + "/examples", ec))
    if (std::filesystem::exists(e.path() / "main.cpp")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Example : public testing::TestWithParam<std::string> {};

TEST_P(Example, RunsHeadlessAndLeavesAPicture) {
  const std::string name = GetParam();
  const std::string demo = std::string(DOUSE_SOURCE_DIR) + "/examples/" + name + "/demo.txt";
  ScratchDir dir;
  std::vector<std::string> args{"--headless", "--screenshot", dir.File("shot.png")};
  if (std::filesystem::exists(demo)) args.insert(args.end(), {"--script", demo});
  // A demo may write its screenshot to examples/<name>/ under the folder it runs in: here, the scratch one.
  dir.Write("examples/" + name + "/.keep", "");
  ProgramRun run = RunExample(name, args, dir.Dir());
  ASSERT_EQ(run.code, 0) << run.err;
  auto shot = Image::LoadPng(dir.File("shot.png"));
  ASSERT_TRUE(shot.has_value()) << "no screenshot";
  std::set<uint32_t> colours;
  for (int y = 0; y < shot->Height(); y += 4)
    for (int x = 0; x < shot->Width(); x += 4) {
      Rgba p = shot->At(x, y);
      colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    }
  EXPECT_GE(colours.size(), 20u) << "the last frame is (nearly) blank";
}

INSTANTIATE_TEST_SUITE_P(Programs, Example, testing::ValuesIn(ExampleNames()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(Example, TakesTheLoopsFlagsButNoDataFolder) {
  EXPECT_EQ(RunExample("drawing", {"--help"}).code, 0);
  EXPECT_NE(RunExample("drawing", {"--help"}).out.find("usage: example_drawing"), std::string::npos);
  ProgramRun bad = RunExample("drawing", {"--headless", "--data-dir", "x"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.err.find("example_drawing: unknown flag \"--data-dir\""), std::string::npos) << bad.err;
  EXPECT_EQ(RunExample("drawing", {"--headless", "--frames", "soon"}).code, 2);
}

// Asked for a window where there is no display, an example draws offscreen and stops after a second
// of frames on its own, with its picture.
TEST(Example, WithoutADisplayAWindowedRunDrawsOffscreenAndEnds) {
  ScratchDir dir;
  ProgramRun run = RunExample("drawing", {"--screenshot", dir.File("shot.png")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("drawing offscreen"), std::string::npos) << run.err;
  EXPECT_TRUE(Image::LoadPng(dir.File("shot.png")).has_value());
}

}  // namespace
