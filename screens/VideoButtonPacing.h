// When a game-screen button that offers a rewarded video (the hint, the skip) looks whether to show
// itself: while play goes on, twice a second, and not in the two seconds after it was pressed.
#pragma once

class VideoButtonPacing {
 public:
  // Whether the button should look now; a look given counts from now.
  bool Due();
  void Pressed();

 private:
  float m_lastPress = -1000;
  float m_lastCheck = -1000;
};
