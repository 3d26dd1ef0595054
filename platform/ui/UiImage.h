// A sprite (or a plain rectangle of colour) filling its element's rectangle: whole, nine-sliced, or
// partly filled (bars, radial timers).
#pragma once
#include <string>

#include "platform/render/Renderer.h"
#include "platform/ui/UiGraphic.h"

enum class UiImageType { Simple = 0, Sliced = 1, Filled = 2 };

class UiImage : public UiGraphic {
 public:
  std::string SpriteName;  // empty: a plain rectangle of Color
  UiImageType Type = UiImageType::Simple;
  ::FillMethod FillMethod = ::FillMethod::Horizontal;  // for Filled
  // Horizontal 0 left 1 right; vertical 0 bottom 1 top; radial 0 bottom 1 right 2 top 3 left (clockwise).
  int FillOrigin = 0;
  float FillAmount = 1;  // 0..1, for Filled
  bool PreserveAspect = false;  // fits the sprite inside the rectangle, centred, at its own aspect
  // Drawn instead of SpriteName while set (a button's pressed or disabled sprite); run-time state.
  std::string OverrideSprite;

  void SetSprite(const std::string& name) { SpriteName = name; }
  // The sprite drawn now (the override first); null when the name is empty or unknown.
  const Sprite* GetSprite() const;
  // Sizes the rectangle to the sprite's pixels (one sprite pixel = one reference pixel).
  void SetNativeSize();

  void Draw(const UiFrame& frame, float alpha) override;

 private:
  mutable const Sprite* m_sprite = nullptr;
  mutable std::string m_resolvedName;
  mutable bool m_resolved = false;
};
