#pragma once

#include <string>

#include "platform/Image.h"

// One named generated picture and how it maps into the world.
struct SpriteArt {
  std::string name;
  Image image;
  float pixelsPerUnit = 100.0f;        // world size = pixels / pixelsPerUnit
  float pivotX = 0.5f, pivotY = 0.5f;  // normalized, from the bottom-left
  // 9-slice border in pixels (left, bottom, right, top); zeros when not sliced.
  int border[4] = {0, 0, 0, 0};
};
