// Builds the interface: the permanent screens on the canvas and the templates of the screens opened on
// demand, with their animator controllers. The screens' look lives here; their behaviour in the screen
// components.
#pragma once

class GameScreen;
class MainScreen;
class SceneObject;

class ScreenBuilder {
 public:
  // Permanent screens, made under `parent` (the canvas).
  static GameScreen* BuildGameScreen(SceneObject* parent);
  static MainScreen* BuildMainScreen(SceneObject* parent);

  // Templates, kept for the whole run. `current` picks the success screen's current design (group A)
  // over the older one.
  static SceneObject* SuccScreenTemplate(bool current);
  static SceneObject* SettingScreenTemplate();
  static SceneObject* PausedScreenTemplate();
};
