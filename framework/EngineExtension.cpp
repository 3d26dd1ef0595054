/*
 * Adjusts engine objects in place through static helpers that keep no state between calls. The
 * force helpers turn the offset from an explosion into a push on a rigid body, and the particle
 * helpers walk the children of the object they get. Order matters in the animation helpers: both
 * set the clip's time by name before they play it.
 */
#include "framework/EngineExtension.h"

#include <cmath>

#include "framework/TransformExtension.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animation.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

void EngineExtension::SetWidth(SpriteRenderer* sprite, float w) { sprite->Size = Vec2(w, sprite->DrawnSize().y); }

void EngineExtension::AddExplosionForce1(Rigidbody2D* rb, float explosionForce, Vec2 explosionPosition,
                                         float /*explosionRadius*/, float upwardsModifier, ForceMode mode) {
  Vec2 dir = rb->Position() - explosionPosition;
  float dist = dir.Length();
  if (upwardsModifier == 0) {
    // A body exactly at the explosion point has no direction, so the zero vector stands in and
    // avoids a division by zero.
    dir = dist > 0 ? dir / dist : Vec2();
  } else {
    dir.y += upwardsModifier;
    dir = dir.Normalized();
  }
  // dist was measured before the lift changed dir, so upwardsModifier alters the direction and not
  // the strength. At 0.25 units the body gets three quarters of explosionForce.
  rb->AddForce(dir * Mathf::Lerp(0, explosionForce, 1 - dist), mode);
}

void EngineExtension::AddExplosionForce(Rigidbody2D* body, float explosionForce, Vec3 explosionPosition,
                                        float explosionRadius, float upliftModifier) {
  Vec3 d = body->Object()->Position() - explosionPosition;
  float dist = d.Length();
  // Depth counts in the distance and in the normalization but is dropped from the push. At
  // distance 2 with radius 8 the factor is 1 - 0.25 = 0.75.
  body->AddForce(d.Normalized().XY() * explosionForce * (1 - dist / explosionRadius));
  if (upliftModifier != 0) body->AddForce(Vec2(0, 1) * explosionForce * (1 - upliftModifier / explosionRadius));
}

Vec2 EngineExtension::Rotate(Vec2 v, float degrees) {
  // Turning (1, 0) by 90 degrees gives (0, 1).
  float t = degrees * kDeg2Rad;
  float c = std::cos(t), s = std::sin(t);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void EngineExtension::SetInteractableColor(Button* button) {
  UiImage* own = button->Object()->GetComponent<UiImage>();
  if (!own) return;
  const float alpha = own->Color.a;
  for (SceneObject* node : TransformExtension::GetAllChildren(button->Object())) {
    if (UiImage* image = node->GetComponent<UiImage>()) image->Color.a = alpha;
    else if (UiText* text = node->GetComponent<UiText>()) text->Color.a = alpha;
  }
}

void EngineExtension::MoveToNormalizedTime(Animation* anim, float t) {
  const std::string name = anim->DefaultClipName();
  anim->SetNormalizedTime(name, t);
  anim->Play(name);
  // The pose is sampled while the clip plays at t; stopping first would leave no playing clip to
  // sample.
  anim->Sample();
  anim->Stop();
}

void EngineExtension::PlayFromStart(Animation* anim) {
  anim->SetEnabled(false);
  anim->SetEnabled(true);
  anim->Stop();
  const std::string name = anim->DefaultClipName();
  anim->SetTime(name, 0);
  anim->Play(name);
}

void EngineExtension::PlayParticle(SceneObject* trans) {
  for (SceneObject* child : trans->Children())
    if (auto* ps = child->GetComponent<ParticleSystem>()) ps->Play();
}

void EngineExtension::StopParticle(SceneObject* trans) {
  for (SceneObject* child : trans->Children())
    if (auto* ps = child->GetComponent<ParticleSystem>()) ps->Stop();
}

void EngineExtension::ScaleParticle(SceneObject* trans, float scale) {
  if (trans->GetComponent<ParticleSystem>()) trans->SetLocalScale(trans->LocalScale() * scale);
  // The walk also goes below nodes that have no particle system and keep their own scale.
  for (SceneObject* child : trans->Children()) ScaleParticle(child, scale);
}
