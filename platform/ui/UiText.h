// A UTF-8 text laid out in its element's rectangle. It does not take the pointer by default, so a label
// on a button leaves the press to the button.
#pragma once
#include <string>

#include "platform/ui/UiGraphic.h"

enum class UiHAlign { Left = 0, Center = 1, Right = 2 };
enum class UiVAlign { Top = 0, Middle = 1, Bottom = 2 };
// Auto: the display face from kDisplayFontSize up (titles, numbers, button labels), the body face below.
enum class UiTextFace { Auto = 0, Body = 1, Display = 2 };

class UiText : public UiGraphic {
 public:
  std::string Text;
  float FontSize = 48;  // glyph height in reference pixels
  UiHAlign HAlign = UiHAlign::Center;
  UiVAlign VAlign = UiVAlign::Middle;
  bool Wrap = true;       // break lines at the rectangle's width
  bool BestFit = false;   // shrink (down to MinFontSize) until the text fits the rectangle
  float MinFontSize = 12;
  UiTextFace Face = UiTextFace::Auto;
  static constexpr float kDisplayFontSize = 50;

  bool UsesDisplayFace() const {
    return Face == UiTextFace::Display || (Face == UiTextFace::Auto && FontSize >= kDisplayFontSize);
  }

  UiText() { RaycastTarget = false; }
  void SetText(const std::string& utf8) { Text = utf8; }

  // The size the text is drawn at inside a rectangle of this size, best fit applied (needs the renderer
  // for measuring; FontSize without it).
  float FittedFontSize(Vec2 box) const;
  void Draw(const UiFrame& frame, float alpha) override;
};
