/*
 * Keeps one shared list of enabled cameras and converts between world and reference screen.
 * Enabling appends and disabling removes, so a camera that is switched off and on again goes to
 * the back of the queue for Main(). The member conversions feed the object's position and
 * OrthographicSize into two static mappings that are each other's inverse.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(Camera) {
  t.Field("orthographicSize", &Camera::OrthographicSize);
  t.Field("backgroundColor", &Camera::BackgroundColor);
}

std::vector<Camera*>& Camera::EnabledCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

Camera* Camera::Main() {
  auto& all = EnabledCameras();
  return all.empty() ? nullptr : all.front();
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }
void Camera::OnDisable() {
  auto& all = EnabledCameras();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Vec2 Camera::Center() const { return Object() ? Object()->Position().XY() : Vec2{}; }

Rect Camera::WorldView() const {
  Vec2 c = Center();
  return {c.x - HalfWidth(), c.y - HalfHeight(), 2 * HalfWidth(), 2 * HalfHeight()};
}

// With center (0,0) and size 9.6 the half extents are 5.4 and 9.6, so world (2.7, 4.8) lands at
// 540 + 270 = 810 and 960 - 480 = 480.
Vec2 Camera::WorldToScreen(Vec2 world, Vec2 center, float orthographicSize) {
  float halfH = orthographicSize, halfW = orthographicSize * kAspect;
  return {kReferenceWidth * 0.5f + (world.x - center.x) / halfW * (kReferenceWidth * 0.5f),
          kReferenceHeight * 0.5f - (world.y - center.y) / halfH * (kReferenceHeight * 0.5f)};
}

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 center, float orthographicSize) {
  float halfH = orthographicSize, halfW = orthographicSize * kAspect;
  return {center.x + (screen.x - kReferenceWidth * 0.5f) / (kReferenceWidth * 0.5f) * halfW,
          center.y - (screen.y - kReferenceHeight * 0.5f) / (kReferenceHeight * 0.5f) * halfH};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  // Without an object the camera plane is taken at z = 0, matching Center().
  float camZ = Object() ? Object()->Position().z : 0;
  return {WorldToScreenPoint(world.XY()), world.z - camZ};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  float camZ = Object() ? Object()->Position().z : 0;
  return {ScreenToWorldPoint(screen.XY()), camZ + screen.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  float camZ = Object() ? Object()->Position().z : 0;
  return {Vec3(ScreenToWorldPoint(screen), camZ), Vec3(0, 0, 1)};
}
