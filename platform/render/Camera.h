// The orthographic camera the world is seen through. The view is always 9:16 (the output is letterboxed to
// it): OrthographicSize is half the view's height in world units, the width follows.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

struct Ray {
  Vec3 origin;
  Vec3 direction;
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
 public:
  float OrthographicSize = 9.6f;
  Color BackgroundColor = Color::Hex(0x1b2733);

  // The first enabled camera in the scene (in the order they were enabled), or null.
  static Camera* Main();

  Vec2 Center() const;  // the object's world position
  float HalfHeight() const { return OrthographicSize; }
  float HalfWidth() const { return OrthographicSize * kAspect; }
  Rect WorldView() const;  // the visible world rectangle (x,y bottom-left)

  // Reference screen (1080 x 1920, origin top-left, y down) <-> world (y up). z is carried through:
  // WorldToScreenPoint gives the distance in front of the camera, ScreenToWorldPoint takes it.
  Vec2 WorldToScreenPoint(Vec2 world) const { return WorldToScreen(world, Center(), OrthographicSize); }
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec2 ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorld(screen, Center(), OrthographicSize); }
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // From the camera's plane straight into the scene (+z).
  Ray ScreenPointToRay(Vec2 screen) const;

  // The same mappings for any view (the renderer uses them when there is no camera).
  static constexpr float kAspect = 1080.0f / 1920.0f;  // width / height
  static Vec2 WorldToScreen(Vec2 world, Vec2 center, float orthographicSize);
  static Vec2 ScreenToWorld(Vec2 screen, Vec2 center, float orthographicSize);

  void OnEnable() override;
  void OnDisable() override;

 private:
  static std::vector<Camera*>& EnabledCameras();
};
