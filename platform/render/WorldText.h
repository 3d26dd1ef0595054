// A line of text placed in the world (the hint numbers): centred on its object by default.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class WorldText : public Component {
 public:
  std::string Text;
  float Size = 0.5f;  // font height in world units
  ::Color Color = ::Color::White();
  int HAlign = 1;  // 0 the left edge, 1 the centre, 2 the right edge of the text at the position
  int VAlign = 1;  // 0 the top, 1 the middle, 2 the bottom of the text at the position
  int SortingOrder = 0;

  void SubmitDraw();
  // Every enabled one, in the order they were enabled (the renderer calls it once a frame).
  static void SubmitAll();

  void OnEnable() override;
  void OnDisable() override;
};
