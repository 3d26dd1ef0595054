// The player's A/B group: drawn once at the first launch (A, B or C with equal chances) and kept for good
// in the preference store. Level tables, themes, the success screen and analytics read it.
#pragma once
#include <memory>
#include <string>

#include "framework/IntAttrValue.h"

class ABTest {
 public:
  // Binds the group to the key `name`, draws a default group, then loads the stored group (the default
  // on the first launch) and stores it at once. Re-seeds the engine's shared random generator.
  void Init(const std::string& name);

  bool A() const { return Value() == 0; }
  bool B() const { return Value() == 1; }
  // Neither A nor B: a stored value outside 0..2 (a damaged store) counts as C, as every reader takes it.
  bool C() const { return !A() && !B(); }
  // Force a group (debug options); stored at once.
  void SetA() { Set(0); }
  void SetB() { Set(1); }
  void SetC() { Set(2); }

  // The stored value: 0 is A, 1 is B, 2 is C; -1 before Init.
  int Value() const { return m_value ? m_value->Value() : -1; }
  // Init has run (a stored value may still lie outside 0..2).
  bool Bound() const { return m_value != nullptr; }
  // "A", "B" or "C"; a stored value outside 0..2 counts as C.
  const char* Letter() const { return A() ? "A" : B() ? "B" : "C"; }
  // The group a uniform draw v in [0, 1] falls into.
  static int GroupOfDraw(float v);

 private:
  void Set(int v) {
    if (m_value) m_value->SetValue(v);
  }
  std::unique_ptr<IntAttrValue> m_value;
};
