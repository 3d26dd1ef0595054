// Lays labels out side by side as one line centred in its own rectangle, each as wide as its text: a
// caption and a number that changes ("Level" "12") stay centred together whatever the number.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class UiText;

class TextRow : public Component {
 public:
  float Gap = 18;  // between two labels, reference pixels
  std::vector<Ref<UiText>> Texts;  // left to right; children of this row's object

  void LateUpdate() override;
  // Places the labels now (done every frame before drawing).
  void Layout();
  // How wide `text` is drawn: measured while the renderer runs, estimated otherwise.
  static float TextWidth(const UiText& text);
};
