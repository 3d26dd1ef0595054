// The three states of play. Hall only lasts from the controller's creation to its first start.
#pragma once
#include <cstdint>

enum class GameState : int32_t { Hall = 0, Gaming = 1, Result = 2 };

inline const char* GameStateName(GameState s) {
  switch (s) {
    case GameState::Hall: return "Hall";
    case GameState::Gaming: return "Gaming";
    case GameState::Result: return "Result";
  }
  return "Hall";
}
