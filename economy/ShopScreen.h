// The car shop: two pages of nine car tiles and a large view of the selected car. Each page has one buy
// button whose price climbs with every purchase made on that page; a purchase runs a roulette over the
// page's locked cars that lands on one at random, which is unlocked and selected. Tapping an owned car
// selects it.
#pragma once
#include <vector>

#include "framework/IntAttrValue.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/anim/Clip.h"
#include "platform/anim/Sequence.h"

class Button;
class CarSkinItemUI;
class SceneObject;
class UiImage;
class UiText;

class ShopScreen : public Component {
 public:
  ShopScreen();

  Ref<SceneObject> Camera;   // films the car; its anchored x is the camera's x
  Ref<SceneObject> CarRoot;  // parent of the car on show
  float CamX1 = -700, CamX2 = 0, CamX3 = 700;
  float CamTime = 0.2f;
  Ref<SceneObject> TouchMask;
  Ref<SceneObject> PagePrefab;
  Ref<SceneObject> PageRoot;
  Ref<SceneObject> BtnLastPage, BtnNextPage;
  Color PointOnColor = Color::White(), PointOffColor{1, 1, 1, 0.35f};
  std::vector<Ref<UiImage>> PagePoints;
  std::vector<Ref<Button>> BtnBuys;
  std::vector<Ref<UiText>> BtnBuyCostTexts;
  float PageMargin = 700;
  std::vector<int> Page1Costs, Page2Costs;
  IntAttrValue Page1BuyCount, Page2BuyCount;
  int RandomTurnCount = 12;
  float RandomIntervalStart = 0.1f;
  float RandomIntervalEnd = 0.5f;
  ClipTrack RandomIntervalCurve;  // 0..1 over the roulette; held past its last key

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void InitPage(int pageNum, SceneObject* page, std::vector<Ref<CarSkinItemUI>>& list, int startIdx);
  void SetPage(int page);
  void RefreshBuyBtn();
  void OnClickLastPage();
  void OnClickNextPage();
  void OnPageMoveEnd();
  void OnClick100Buy();
  void OnClick1000Buy();
  Routine RandomSkinCo(std::vector<Ref<CarSkinItemUI>> list);
  void SetSelect(CarSkinItemUI* tile);
  void OnClickItem(CarSkinItemUI* tile);
  void SetCurrent(CarSkinItemUI* tile);
  void OnClickClose() {}

  // The page's price: its ladder's entry at clamp(purchases on the page, 0, 8).
  int PriceOf(int page) const;
  int CurrentPage() const { return m_currPage; }
  int CurrentBuyCost() const { return m_currBuyCost; }
  bool IsRandoming() const { return m_randoming; }
  const std::vector<Ref<CarSkinItemUI>>& Tiles(int page) const { return page == 0 ? m_list1 : m_list2; }
  Sequence* ChangeCarSequence() const { return m_changeCarSeq.get(); }

 private:
  void Buy(std::vector<Ref<CarSkinItemUI>>& list, IntAttrValue& count);
  void ShowCar();
  void Award(CarSkinItemUI* tile);
  void OnBalance(int balance);

  std::vector<Ref<SceneObject>> m_pages;
  std::vector<Ref<CarSkinItemUI>> m_list1, m_list2, m_listRandom;
  std::vector<int> m_picks;  // the roulette's highlights, decided at the press; the last one is won
  int m_currPage = 0;
  int m_currBuyCost = 100;
  int m_paidCost = 0;
  bool m_randoming = false;
  bool m_subscribed = false;
  SequencePtr m_changeCarSeq;
};
