// Small operations on engine objects: sprite sizes, explosion forces, vectors, colours and buttons.
#pragma once
#include "platform/Math.h"
#include "platform/physics/Rigidbody2D.h"

class Animation;
class SceneObject;
class SpriteRenderer;
class Button;

struct ExplosionForce {
  float explosionForce = 0;
  float explosionRadius = 0;
  float upwardsModifier = 0;
};

class EngineExtension {
 public:
  // The drawn size becomes (w, the old drawn height).
  static void SetWidth(SpriteRenderer* sprite, float w);

  // Pushes the body away from the explosion with a force that falls off over one unit of distance
  // (explosionRadius is not used). A non-zero upwardsModifier is added to the direction's y first.
  static void AddExplosionForce1(Rigidbody2D* rb, float explosionForce, Vec2 explosionPosition, float explosionRadius,
                                 float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
  // Pushes the body along the direction from the explosion, scaled by 1 - distance / radius (not
  // clamped: beyond the radius it pulls inwards), then adds a lift when upliftModifier is not 0.
  static void AddExplosionForce(Rigidbody2D* body, float explosionForce, Vec3 explosionPosition, float explosionRadius,
                                float upliftModifier = 0);

  static Vec3 Multiply(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Turned counter-clockwise by `degrees`.
  static Vec2 Rotate(Vec2 v, float degrees);
  static Vec2 XZ(Vec3 v) { return {v.x, v.z}; }
  static Vec3 UpdateXZ(Vec3 v, float x, float z) { return {x, v.y, z}; }

  // The pose of the default clip at normalized time t, shown without leaving the clip playing.
  static void MoveToNormalizedTime(Animation* anim, float t);
  // Restarts the clip player: disabled and enabled again, stopped, then the default clip played from 0.
  static void PlayFromStart(Animation* anim);

  // Plays / stops the particle system of each direct child that has one (not that of `trans` itself).
  static void PlayParticle(SceneObject* trans);
  static void StopParticle(SceneObject* trans);
  // Multiplies the local scale of `trans` by `scale` when it has a particle system, then does the same
  // for every child, all the way down.
  static void ScaleParticle(SceneObject* trans, float scale);

  static Color SetAlpha(Color c, float a) { return c.WithAlpha(a); }
  // Gives the alpha of the button's own image to every image under it (itself included); a node with a
  // text label and no image gets it on the text colour. Nothing when the button has no image.
  static void SetInteractableColor(Button* button);
};
