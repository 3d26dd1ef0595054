/*
 * Declares the game's event classes during static initialization, tagged with the Game module,
 * which EventManager::Init skips.
 */
#include "framework/GameEvents.h"

#include "framework/EventName.h"
#include "framework/GEvent.h"

DOUSE_GAME_GEVENT(StartGameSoloEvent, EventName::StartGameSolo);
DOUSE_GAME_GEVENT(StartGameVersusEvent, EventName::StartGameVersus);
DOUSE_GAME_GEVENT(GotoShopEvent, EventName::GotoShop);
DOUSE_GAME_GEVENT(ShowRankEvent, EventName::ShowRank);
DOUSE_GAME_GEVENT(RateEvent, EventName::Rate);
