// The tutorial's templates: the full-screen guide popup and the world-space overlay it shows.
#pragma once

class SceneObject;

class GuideScreenBuilder {
 public:
  // Kept for the whole run; the screen's GuidePrefab is the overlay below.
  static SceneObject* GuideScreenTemplate();
  // Children "Step1" and "Step2", each with a caption and a pointing "finger".
  static SceneObject* GuideOverlayTemplate();
};
