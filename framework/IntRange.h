/*
 * Tests integers against bounds that both count as inside.
 */
#pragma once

struct IntRange {
  int Min = 0;
  int Max = 0;
  /* False for every v when Min exceeds Max. */
  bool In(int v) const { return Min <= v && v <= Max; }
};
