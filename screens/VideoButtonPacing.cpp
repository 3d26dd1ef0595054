/*
 * Compares game time with the last press and the last look granted; a refused call changes
 * neither, so a button can ask every frame without delaying its next look.
 */
#include "screens/VideoButtonPacing.h"

#include "gameplay/GamePlay.h"
#include "platform/Time.h"

namespace {
constexpr float kPressPause = 2.0f;
constexpr float kCheckInterval = 0.5f;
}  // namespace

bool VideoButtonPacing::Due() {
  GamePlay* game = GamePlay::Instance();
  if (!game || game->GameState != GameState::Gaming) return false;
  const float now = Time::GameTime();
  if (now - m_lastPress <= kPressPause || now - m_lastCheck <= kCheckInterval) return false;
  m_lastCheck = now;
  return true;
}

void VideoButtonPacing::Pressed() { m_lastPress = Time::GameTime(); }
