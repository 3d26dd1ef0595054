/*
 * Wires a button to a named operation when its object awakes, searching from that object up
 * through its parents; the first component whose registered type lists the name wins. With no
 * button or no name it does nothing.
 */
#include "screens/ClickBinding.h"

#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"

DOUSE_COMPONENT(ClickBinding) { t.Field("Operation", &ClickBinding::Operation); }

void ClickBinding::Awake() {
  Button* button = Object()->GetComponent<Button>();
  if (!button || Operation.empty()) return;
  // The nearest component on this object or above it that offers the operation.
  for (SceneObject* o = Object(); o; o = o->Parent()) {
    for (auto& c : o->Components()) {
      const ComponentType* type = TypeRegistry::Of(*c);
      if (!type) continue;
      for (const OperationInfo& op : type->operations) {
        if (op.name != Operation) continue;
        Ref<Component> target = c.get();
        // A Ref is captured, so a click after the target is destroyed does nothing.
        button->OnClick.Add(Operation, [target, run = op.run] {
          if (target) run(*target.Get());
        });
        return;
      }
    }
  }
  Log::Warning("ClickBinding: nothing above " + Object()->Path() + " offers " + Operation);
}
