/*
 * Decides, point by point, whether the tutorial's clear graphic takes a touch. The base hit test
 * comes first, and then the game screen's usable buttons cut holes in it.
 */
#include "screens/GuideTouchCatcher.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/GameScreen.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(GuideTouchCatcher) { DescribeUiGraphic(t); }

bool GuideTouchCatcher::RaycastHit(const UiFrame& frame, Vec2 screen) const {
  if (!UiGraphic::RaycastHit(frame, screen)) return false;
  UIManager* ui = UIManager::Instance();
  GameScreen* game = ui ? ui->GameScreen.Get() : nullptr;
  if (!game || !game->Object()->ActiveInHierarchy()) return true;
  for (Button* button : game->Object()->GetComponentsInChildren<Button>()) {
    // A button that can't be used opens no hole, so the tutorial keeps that touch.
    if (!button->IsInteractable()) continue;
    RectTransform* rt = RectTransform::Of(button->Object());
    if (rt && rt->WorldRect().Contains(screen)) return false;  // the press goes on to the button
  }
  return true;
}
