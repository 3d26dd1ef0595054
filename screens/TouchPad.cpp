/*
 * Passes each press, drag and release on to the drag stamp, if there is one, and then to the game,
 * so the stamp has the position before the game handles the same event. Without a game the event
 * is dropped.
 */
#include "screens/TouchPad.h"

#include "gameplay/GamePlay.h"
#include "platform/TypeRegistry.h"
#include "platform/terrain/DragStamp.h"

DOUSE_COMPONENT(TouchPad) { DescribeUiGraphic(t); }

void TouchPad::OnPointerDown(const PointerEventData& e) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  if (game->DragToSlice) game->DragToSlice->OnPointerDown(e.position);
  game->OnPointerDown(e);
}

void TouchPad::OnDrag(const PointerEventData& e) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  if (game->DragToSlice) game->DragToSlice->OnPointerDrag(e.position);
  game->OnDrag(e);
}

void TouchPad::OnPointerUp(const PointerEventData& e) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  if (game->DragToSlice) game->DragToSlice->OnPointerUp(e.position);
  game->OnPointerUp(e);
}
