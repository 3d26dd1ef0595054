#include "device/ButtonSound.h"

#include "device/AudioManager.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/Button.h"

DOUSE_COMPONENT(ButtonSound) {}

void ButtonSound::Awake() {
  Button* button = Object()->GetComponent<Button>();
  if (!button) return;
  // First among the button's listeners, so the tap sounds even when the press closes its screen.
  button->OnClick.Add([] {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSound();
  });
}
