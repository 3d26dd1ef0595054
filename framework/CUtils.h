// Fades, opacity and small helpers for the interface.
#pragma once
#include <list>
#include <string>
#include <vector>

#include "platform/Routine.h"

class CanvasGroup;
class SceneObject;
class SpriteRenderer;
class UiImage;

class CUtils {
 public:
  // Timed sequences that take the group's alpha from where it is to `alpha` over `duration` seconds of
  // game time, a step at the end of each frame; a duration of 0 sets it at once. The two are the same.
  // Run them with StartRoutine; they end early when the group is destroyed.
  static Routine FadeIn(CanvasGroup* group, float alpha, float duration);
  static Routine FadeOut(CanvasGroup* group, float alpha, float duration);

  // The object's own sprite renderer and those of its direct children; nothing for a null object.
  static void SetSpriteOpacityWithChildren(SceneObject* go, float opacity);
  static void SetOpacity(SpriteRenderer* spriteRenderer, float opacity);
  static void SetOpacity(UiImage* image, float opacity);

  // The next (previous) element, wrapping from the last to the first (the first to the last).
  template <class T>
  static typename std::list<T>::const_iterator Next(const std::list<T>& list, typename std::list<T>::const_iterator curr) {
    auto n = std::next(curr);
    return n == list.end() ? list.begin() : n;
  }
  template <class T>
  static typename std::list<T>::const_iterator Previous(const std::list<T>& list,
                                                        typename std::list<T>::const_iterator curr) {
    return curr == list.begin() ? std::prev(list.end()) : std::prev(curr);
  }

  // The device model, lower-cased and trimmed, starts with "ipad".
  static bool IsIpad();
  static bool IsIpad(const std::string& model);

  // `root` and every descendant, in the order of TransformExtension::GetAllChildren.
  static std::vector<SceneObject*> GetAllSceneObjects(SceneObject* root);
};
