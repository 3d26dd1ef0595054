// The game's event classes. They belong to the game module, which the bus does not walk when it builds
// its table, so nothing registers or sends them today; they are kept so the names have their commands.
#pragma once
#include <functional>

#include "framework/IEvent.h"

class StartGameSoloEvent : public AEvent<> {
 public:
  void Run() override {}
};

class StartGameVersusEvent : public AEvent<> {
 public:
  void Run() override {}
};

class GotoShopEvent : public AEvent<> {
 public:
  void Run() override {}
};

class ShowRankEvent : public AEvent<> {
 public:
  void Run() override {}
};

// Opens the app's store page through the rating link, which sets this hook when it starts.
class RateEvent : public AEvent<> {
 public:
  static inline std::function<void()> OpenStorePage;
  void Run() override {
    if (OpenStorePage) OpenStorePage();
  }
};
