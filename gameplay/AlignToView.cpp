/*
 * Looks for the main camera on every update while the reference is empty, so one that appears
 * later is picked up.
 */
#include "gameplay/AlignToView.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Camera.h"

DOUSE_COMPONENT(AlignToView) { t.Field("AlignToCamera", &AlignToView::AlignToCamera); }

void AlignToView::Update() {
  if (!AlignToCamera) AlignToCamera = Camera::Main();
  if (Camera* cam = AlignToCamera.Get()) Object()->SetRotation(cam->Object()->Rotation());
}
