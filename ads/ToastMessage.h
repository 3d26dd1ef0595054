// A short Android toast, shown on the platform's interface thread (the ad log's DEBUG switch uses it).
// Nothing happens on other platforms.
#pragma once
#include <string>

class ToastMessage {
 public:
  static ToastMessage& Instance();
  // Takes the current activity and its application context (Android only).
  void Init();
  void showToastOnUiThread(const std::string& toastString);

 private:
  void Toast();

  std::string toastString;
  bool m_hasActivity = false;
};
