#include "platform/water/internal/PressureGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A block of particles two to a cell side, all moving at (vx, vy), in cells [x0, x1) x [y0, y1) of side 1.
void SplatBlock(PressureGrid& grid, int x0, int x1, int y0, int y1, float vx, float vy) {
  int tag = 0;
  for (int j = y0 * 2; j < y1 * 2; ++j)
    for (int i = x0 * 2; i < x1 * 2; ++i)
      grid.Splat(0.25f + 0.5f * static_cast<float>(i), 0.25f + 0.5f * static_cast<float>(j), vx, vy, tag++);
  grid.Average();
}

// The floor under the block: every horizontal face at y = 0 is solid and still.
void SolidFloor(PressureGrid& grid, float y0) {
  const int row = static_cast<int>(std::lround(y0 - (grid.CentreY(0) - 0.5f)));
  for (int i = 0; i < grid.Width(); ++i) grid.SetSolidHorizontal(i, row, 0.0f);
}

}  // namespace

TEST(PressureGrid, WaterInATankCarriesItsWeightAndFallsFreelyWithout) {
  // A column 3 wide and 5 high that gravity has just given a downward velocity of 1, in a tank (floor and
  // walls) or in the air.
  struct Case { bool tank; float expectedVy; };
  for (const Case c : {Case{true, 0.0f}, Case{false, -1.0f}}) {
    SCOPED_TRACE(c.tank);
    PressureGrid grid;
    ASSERT_TRUE(grid.Reset(0.0f, 0.0f, 3.0f, 5.0f, 1.0f, 1000));
    SplatBlock(grid, 0, 3, 0, 5, 0.0f, -1.0f);
    if (c.tank) {
      SolidFloor(grid, 0.0f);
      for (int j = 0; j < grid.Height(); ++j) {
        grid.SetSolidVertical(1, j, 0.0f);
        grid.SetSolidVertical(4, j, 0.0f);
      }
    }
    grid.Solve(0.0f, 0.0f, 0.01f, 100);
    EXPECT_LT(grid.MaxDivergence(), 2e-3f);
    // Inside the water the velocity after the solve is the floor's (at rest) or still the free fall.
    for (float y : {0.5f, 2.5f, 4.5f})
      for (float x : {0.5f, 1.5f, 2.5f}) {
        float vx, vy;
        grid.Velocity(x, y, vx, vy);
        EXPECT_NEAR(vy, c.expectedVy, 5e-3f) << x << ", " << y;
        EXPECT_NEAR(vx, 0.0f, 5e-3f) << x << ", " << y;
      }
  }
}

TEST(PressureGrid, WaterLetsGoOfItsWeightAtAFreeFace) {
  // A column 2 wide and 4 high on a floor, released: still at rest in its velocity, it only has gravity's
  // push. Where it has air beside it (the right face), the pressure that carries it pushes it out there,
  // and more the deeper: the water by the face at the bottom moves out faster than at the top.
  PressureGrid grid;
  ASSERT_TRUE(grid.Reset(0.0f, 0.0f, 2.0f, 4.0f, 1.0f, 1000));
  SplatBlock(grid, 0, 2, 0, 4, 0.0f, -1.0f);
  SolidFloor(grid, 0.0f);
  // The wall on the left.
  for (int j = 0; j < grid.Height(); ++j) grid.SetSolidVertical(1, j, 0.0f);
  grid.Solve(0.0f, 0.0f, 0.01f, 100);
  EXPECT_LT(grid.MaxDivergence(), 2e-3f);
  float bottom, top, vy;
  grid.Velocity(1.9f, 0.5f, bottom, vy);
  grid.Velocity(1.9f, 3.5f, top, vy);
  EXPECT_GT(bottom, 0.1f);
  EXPECT_GT(bottom, top);
}

TEST(PressureGrid, RefusesAGridLargerThanAllowed) {
  PressureGrid grid;
  EXPECT_FALSE(grid.Reset(0.0f, 0.0f, 1000.0f, 1000.0f, 0.1f, 10000));
  EXPECT_FALSE(grid.Reset(0.0f, 0.0f, NAN, 1.0f, 0.1f, 10000));
  // Nothing to splat on, nothing to solve.
  grid.Splat(0.5f, 0.5f, 1.0f, 1.0f, 0);
  EXPECT_EQ(grid.Solve(1.0f, 0.1f, 0.01f, 10), 0);
}
