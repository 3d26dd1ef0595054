// The options the in-game debug console shows: wipe the saved data, force an A/B group, jump to any
// level, and open the screens no step of the game opens, so a tester can see them.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Signal.h"

class SROptions : public Component {
 public:
  // The shared options, made (on a scene object of their own that survives scene loads) when first asked
  // for.
  static SROptions* Current();

  Signal<const std::string&> PropertyChanged;
  void OnPropertyChanged(const std::string& propertyName);

  // "Utilities"
  void ClearPreferences();
  // "关卡": the group is saved at once; what reads it later (the next level's table) follows it.
  void LevelsA();
  void LevelsB();
  void LevelsC();
  // "关卡号": the stored level number; the next level built is this one.
  int LevelNum() const;
  void SetLevelNum(int value);

  // Saves a capture of the screen into the data folder.
  void TakeScreenshot();
  // Sends the "Rate" event: the store page (on the desktop, a log line naming it).
  void Rate();

  // "Screens"
  void ShowFailScreen();
  void ShowFailScreenRevive();
  void ShowFailScreenScore();
  void ShowGuideScreen();
  void ShowPausedScreen();

  void OnDestroy() override;
};
