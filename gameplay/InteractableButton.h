// A level button that water pushes, once per level instance; it then triggers its target.
#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

class InteractableObject;

enum class InteractableButtonType : int32_t {
  WaterOnFirstContact = 0,
  WaterWhileContact = 1,
  EverythingOnFirstContact = 2,
  EverythingWhileContact = 3
};

class InteractableButton : public Component {
 public:
  InteractableButtonType activateType = InteractableButtonType::WaterOnFirstContact;
  Ref<InteractableObject> interactableObj;  // may be empty
  int m_WaterLayer = 4;

  void Start() override;
  void OnCollisionEnter(const Collision& c) override;
  void Push();
  bool Pushed() const { return m_pushed; }

 private:
  bool m_pushed = false;
};
