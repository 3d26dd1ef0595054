// The two-step tutorial overlay: a full-screen popup that lets the player's touches through to the game
// while it points at what to do. Its pictures are a world-space overlay made from GuidePrefab, with the
// children "Step1" and "Step2", each with a pointing "finger". The first touch hides the finger of the
// step on show; when that touch lifts after step 1, step 2 follows.
#pragma once
#include "framework/UISingletonScreen.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/ui/PointerHandler.h"

class SceneObject;

class GuideScreen : public UISingletonScreen<GuideScreen>, public PointerHandler {
 public:
  static inline bool IsEnterGame = false;  // step 1's finger starts hidden

  Ref<SceneObject> GuidePrefab;
  Ref<SceneObject> Guide;
  bool IsDestroyed = false;

  void Start() override;
  void OnDestroy() override;

  unsigned HandledPointerEvents() const override { return kDown | kUp | kClick | kBeginDrag | kDrag | kEndDrag; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData&) override {}

  // Turns the screen's own full-screen image (its backdrop, which catches the touches) on or off.
  void SetInControl(bool b);
  int Step() const { return m_step; }

 private:
  Routine Step1Finish();
  SceneObject* Part(const char* path) const;

  int m_step = 0;
  float m_lastClickTime = 0;
  [[maybe_unused]] bool m_isDoing = false;  // kept with the screen; nothing reads it
};
