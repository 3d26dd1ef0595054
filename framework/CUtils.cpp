/*
 * Fades canvas groups, sets the opacity of sprites and images, and tests the device model. FadeIn
 * and FadeOut share one routine, and IsIpad without arguments passes the device's model to the
 * overload that does the test. SetOpacity changes alpha alone and needs a non-null target.
 */
#include "framework/CUtils.h"

#include <algorithm>
#include <cctype>

#include "platform/NumberText.h"
#include "framework/TransformExtension.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/device/DeviceInfo.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"

namespace {
Routine Fade(Ref<CanvasGroup> group, float alpha, float duration) {
  if (!group) co_return;
  const float a0 = group->Alpha;
  float elapsed = 0;
  for (;;) {
    // Tested again after each wait, since the group can be destroyed between frames.
    if (!group) co_return;
    if (elapsed >= duration) {
      group->Alpha = alpha;
      co_return;
    }
    // The first step comes before any wait. Fading 1 to 0 over 0.5 s with 0.1 s frames gives 0.8,
    // then 0.6; a zero duration has already returned above, before the division.
    elapsed += Time::DeltaTime();
    group->Alpha = Mathf::Lerp(a0, alpha, elapsed / duration);
    co_await EndOfFrame();
  }
}
}  // namespace

Routine CUtils::FadeIn(CanvasGroup* group, float alpha, float duration) { return Fade(group, alpha, duration); }
Routine CUtils::FadeOut(CanvasGroup* group, float alpha, float duration) { return Fade(group, alpha, duration); }

void CUtils::SetSpriteOpacityWithChildren(SceneObject* go, float opacity) {
  if (!go) return;
  if (auto* own = go->GetComponent<SpriteRenderer>()) SetOpacity(own, opacity);
  for (SceneObject* child : go->Children())
    if (auto* r = child->GetComponent<SpriteRenderer>()) SetOpacity(r, opacity);
}

void CUtils::SetOpacity(SpriteRenderer* spriteRenderer, float opacity) { spriteRenderer->Color.a = opacity; }
void CUtils::SetOpacity(UiImage* image, float opacity) { image->Color.a = opacity; }

bool CUtils::IsIpad() { return IsIpad(DeviceInfo::Model()); }

bool CUtils::IsIpad(const std::string& model) {
  std::string m(NumberText::Trim(model));
  std::transform(m.begin(), m.end(), m.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return m.starts_with("ipad");
}

std::vector<SceneObject*> CUtils::GetAllSceneObjects(SceneObject* root) { return TransformExtension::GetAllChildren(root); }
