// What the coin reward and the skin reward do alike with their two buttons: the video button is
// pressable only while a rewarded video of the popup's placement is ready, and "no thanks" can be hidden
// whole (its picture, its label and its reach).
#pragma once
#include "ads/AdType.h"

class Button;
class SceneObject;

namespace RewardButtons {
void UpdateVideoButton(Button* get, AdPlacement placement);
void SetNoThankVisible(SceneObject* noThank, bool visible);
}  // namespace RewardButtons
