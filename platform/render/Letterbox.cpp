/*
 * Computes the content rectangle in whole pixels and maps window positions back through it. Window
 * sizes below 1 count as 1, and an odd spare pixel goes to the right or bottom bar.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

#include "platform/Input.h"

IntRect Letterbox::Fit(int windowWidth, int windowHeight) {
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight, 1);
  IntRect r;
  // Compare 9:16 in integers so an exact 9:16 window has no bar at all.
  if (int64_t(windowWidth) * 16 > int64_t(windowHeight) * 9) {
    r.h = windowHeight;
    // Adding half the divisor rounds to nearest: height 1000 gives 9008 / 16 = 563.
    r.w = std::max(1, int((int64_t(windowHeight) * 9 + 8) / 16));
  } else {
    r.w = windowWidth;
    r.h = std::max(1, int((int64_t(windowWidth) * 16 + 4) / 9));
  }
  r.w = std::min(r.w, windowWidth);
  r.h = std::min(r.h, windowHeight);
  r.x = (windowWidth - r.w) / 2;
  r.y = (windowHeight - r.h) / 2;
  return r;
}

Vec2 Letterbox::ToReference(const IntRect& content, Vec2 windowPos) {
  // An empty rectangle would divide by zero.
  if (content.w <= 0 || content.h <= 0) return {};
  float x = (windowPos.x - content.x) / float(content.w) * kReferenceWidth;
  float y = (windowPos.y - content.y) / float(content.h) * kReferenceHeight;
  return {Mathf::Clamp(x, 0, kReferenceWidth), Mathf::Clamp(y, 0, kReferenceHeight)};
}
