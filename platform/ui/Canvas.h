// The root of an interface tree. A canvas covers the whole 1080 x 1920 reference screen (the renderer
// scales that to the output); canvases draw in ascending SortingOrder, equal orders in scene order, and
// the later one is on top for the pointer too. A canvas inside another canvas is laid out as a full-screen
// part of the outer one and draws with it.
#pragma once
#include <string>

#include "platform/Component.h"

class SceneObject;

class Canvas : public Component {
 public:
  int SortingOrder = 0;

  // A new object with a Canvas and a stretched RectTransform.
  static Canvas* Create(const std::string& name, SceneObject* parent = nullptr, int sortingOrder = 0);
};
