// The interface as laid out now: the canvases in draw order and, for each, its graphics in draw order
// with their frames and the canvas-group state above them. Drawing and pointer hits both read it.
#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/ui/RectTransform.h"

class Canvas;
class SceneObject;
class UiGraphic;

struct UiElement {
  UiGraphic* Graphic = nullptr;
  UiFrame Frame;
  float Alpha = 1;             // product of the canvas groups above
  bool BlocksRaycasts = true;  // every canvas group above lets the pointer hit
};

class UiTree {
 public:
  // Enabled canvases that are not inside another one, active in the scene, by (SortingOrder, scene order).
  static std::vector<Canvas*> Canvases();
  // The enabled graphics of a canvas's tree, in draw order (an object before its children, siblings in order).
  static void Collect(const Canvas& canvas, std::vector<UiElement>& out);
  // The topmost graphic taking the pointer at a screen point, or null.
  static UiGraphic* Raycast(Vec2 screen);
};
