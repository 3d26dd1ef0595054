// Animation and effects: a house run by an animator (Idle, Burning, Doused) whose states come from
// controller data, moved on by triggers from two buttons. The clips switch the fire and smoke effects on
// and off, tint and squash the house, and a clip event ("OnDoused") changes the text, throws confetti
// and sends a coin flying along a tween sequence. A platform rides a closed path; a gem sparkles.
//   example_clips [--headless] [--script FILE] [--frames N] [--screenshot FILE]
// demo.txt sets the house on fire, douses it, waits for the event and sets it on fire again.
#include <string>

#include "platform/Engine.h"
#include "platform/RunLoop.h"
#include "platform/SceneObject.h"
#include "platform/anim/AnimModule.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/PathFollower.h"
#include "platform/anim/Sequence.h"
#include "platform/anim/Tween.h"
#include "platform/fx/ParticlePresets.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiText.h"

namespace {
const Color kInk = Color::Hex(0x5a3a1e);

// The house's states as a controller file would hold them. Scale is animated on y only, so the house
// squashes from its base (its sprite's pivot).
const char* kHouseController = R"({
  "name": "ExampleHouse",
  "parameters": [{"name": "Ignite", "type": "trigger"}, {"name": "Douse", "type": "trigger"}],
  "default": "Idle",
  "states": [
    {"name": "Idle", "clip": {"name": "HouseIdle", "length": 2, "loop": true, "tracks": [
      {"property": "scale.y", "keys": [[0, 2.5, "easeInOut"], [1, 2.56, "easeInOut"], [2, 2.5]]},
      {"property": "color.g", "keys": [[0, 1]]}, {"property": "color.b", "keys": [[0, 1]]},
      {"path": "Fire", "property": "active", "keys": [[0, 0]]},
      {"path": "Smoke", "property": "active", "keys": [[0, 0]]}]}},
    {"name": "Burning", "clip": {"name": "HouseBurning", "length": 0.6, "loop": true, "tracks": [
      {"property": "color.g", "keys": [[0, 0.72, "easeInOut"], [0.3, 0.58, "easeInOut"], [0.6, 0.72]]},
      {"property": "color.b", "keys": [[0, 0.55, "easeInOut"], [0.3, 0.42, "easeInOut"], [0.6, 0.55]]},
      {"property": "scale.y", "keys": [[0, 2.5]]},
      {"path": "Fire", "property": "active", "keys": [[0, 1]]},
      {"path": "Smoke", "property": "active", "keys": [[0, 1]]}],
      "events": [{"time": 0, "name": "OnBurning"}]}},
    {"name": "Doused", "clip": {"name": "HouseDoused", "length": 1.4, "tracks": [
      {"property": "color.g", "keys": [[0, 0.6], [0.6, 1]]},
      {"property": "color.b", "keys": [[0, 0.45], [0.6, 1]]},
      {"property": "scale.y", "keys": [[0, 2.5, "easeInOut"], [0.2, 2.2, "easeInOut"], [0.5, 2.62, "easeInOut"], [0.8, 2.5]]},
      {"path": "Fire", "property": "active", "keys": [[0, 0]]},
      {"path": "Smoke", "property": "active", "keys": [[0, 1, "constant"], [1.2, 0]]}],
      "events": [{"time": 0.8, "name": "OnDoused"}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Burning", "conditions": [{"param": "Ignite"}]},
    {"from": "Burning", "to": "Doused", "conditions": [{"param": "Douse"}]},
    {"from": "Doused", "to": "Idle", "hasExitTime": true, "exitTime": 1}
  ]
})";

SpriteRenderer* Put(const std::string& name, const std::string& sprite, SceneObject* parent, Vec2 pos, int order,
                    Vec2 size = {0, 0}) {
  SceneObject* o = SceneObject::Create(name, parent);
  o->SetLocalPosition({pos, 0});
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SpriteName = sprite;
  r->SortingOrder = order;
  r->Size = size;
  return r;
}

RectTransform* Box(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->AnchorAt(anchor);
  rt->AnchoredPosition = position;
  rt->SizeDelta = size;
  return rt;
}

UiText* Label(SceneObject* parent, const std::string& text, float size, Color color) {
  RectTransform* rt = RectTransform::Create("Label", parent);
  rt->Stretch();
  auto* t = rt->Object()->AddComponent<UiText>();
  t->Text = text;
  t->FontSize = size;
  t->Color = color;
  return t;
}

Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 position, const std::string& sprite,
                   const std::string& text) {
  RectTransform* rt = Box(name, parent, {0.5f, 0}, position, {420, 150});
  auto* img = rt->Object()->AddComponent<UiImage>();
  img->SpriteName = sprite;
  img->Type = UiImageType::Sliced;
  Label(rt->Object(), text, 60, Color::White());
  return rt->Object()->AddComponent<Button>();
}

// Takes the house's clip events: the text changes, and the rescue pays out.
class HouseStory : public Component, public AnimationEventReceiver {
 public:
  UiText* Caption = nullptr;
  UiText* StateText = nullptr;
  WorldText* CoinCount = nullptr;
  ParticleSystem* Confetti = nullptr;
  SceneObject* Coin = nullptr;
  Vec3 CoinHome;
  std::string LastEvent;
  int Coins = 0;

  void OnAnimationEvent(const std::string& name) override {
    LastEvent = name;
    if (name == "OnBurning") {
      Caption->Text = "It is burning! Press Douse.";
      Caption->Color = Color::Hex(0xc8321e);
    } else if (name == "OnDoused") {
      Caption->Text = "Saved! +1 coin";
      Caption->Color = Color::Hex(0x2f8a2a);
      Confetti->Play();
      FlyCoin();
    }
  }

  void LateUpdate() override {
    auto* a = Object()->GetComponent<Animator>();
    StateText->Text = "State: " + a->GetCurrentState();
    CoinCount->Text = std::to_string(Coins);
  }

 private:
  // Up from the house, a spin on the way, then into the counter; counted when it lands.
  void FlyCoin() {
    Tween::KillAll(Coin);
    Coin->SetActive(true);
    Coin->SetPosition(Object()->Position() + Vec3{0, 3, 0});
    Coin->SetLocalScale({0.2f, 0.2f, 1});
    auto s = Tween::NewSequence();
    s->Append(Tween::Scale(Coin, 1.3f, 0.25f)->SetEase(Ease::OutBack))
        ->Join(Tween::MoveY(Coin, Object()->Position().y + 4.5f, 0.4f)->SetEase(Ease::OutQuad))
        ->AppendInterval(0.15f)
        ->Append(Tween::Move(Coin, CoinHome, 0.55f)->SetEase(Ease::InQuad))
        ->Join(Tween::Scale(Coin, 0.7f, 0.55f))
        ->AppendCallback([this] {
          Coins++;
          Coin->SetActive(false);
        });
    s->SetTarget(Coin);
  }
};

void BuildScene() {
  UiModule::Install();
  AnimModule::Install();
  SceneObject::Create("Camera")->AddComponent<Camera>();
  Put("Background", "bg_b_0", nullptr, {0, 0}, -100, {10.8f, 19.2f});
  Put("Ground", "ui_white", nullptr, {0, -6.4f}, -50, {10.8f, 6.4f})->Color = Color::Hex(0x6b4a2b);
  Put("Grass", "ui_white", nullptr, {0, -3.25f}, -49, {10.8f, 0.2f})->Color = Color::Hex(0x5cae3c);

  // The house and its effects; the effects follow the house's scale.
  SpriteRenderer* house = Put("House", "house_b_0", nullptr, {0, -3.2f}, 0);
  SceneObject* h = house->Object();
  h->SetLocalScale({2.5f, 2.5f, 1});
  SceneObject* fire = SceneObject::Create("Fire", h);
  fire->SetLocalPosition({0, 0.55f, 0});
  auto* flames = fire->AddComponent<ParticleSystem>();
  ParticlePresets::Fire(*flames);
  flames->ShapeRadius = 0.35f;
  flames->StartSize = {0.38f, 0.6f};
  flames->StartSpeed = {0.5f, 0.9f};
  flames->SortingOrder = 6;
  SceneObject* smoke = SceneObject::Create("Smoke", h);
  smoke->SetLocalPosition({0.1f, 1.05f, 0});
  auto* fumes = smoke->AddComponent<ParticleSystem>();
  ParticlePresets::Smoke(*fumes);
  fumes->StartSize = {0.35f, 0.5f};
  fumes->StartSpeed = {0.3f, 0.5f};
  fumes->SimulationSpace = ParticleSpace::World;
  fumes->SortingOrder = 5;
  fire->SetActive(false);
  smoke->SetActive(false);

  // Set up while inactive, so it does not play the moment it is added.
  SceneObject* confettiObj = SceneObject::Create("Confetti");
  confettiObj->SetActive(false);
  confettiObj->SetPosition({0, -3, 0});
  auto* confetti = confettiObj->AddComponent<ParticleSystem>();
  ParticlePresets::Celebration(*confetti);
  confetti->PlayOnAwake = false;
  confetti->SortingOrder = 20;
  confettiObj->SetActive(true);

  // A platform riding a closed loop, and a gem that sparkles.
  SpriteRenderer* platform = Put("Platform", "platform", nullptr, {-2.5f, 2.5f}, 2);
  auto* path = platform->Object()->AddComponent<PathFollower>();
  path->Points = {{-2.8f, 2.2f}, {0, 3.2f}, {2.8f, 2.2f}, {0, 1.4f}};
  path->Closed = true;
  path->Loop = true;
  path->Speed = 1.8f;
  path->Apply();
  SpriteRenderer* gem = Put("Gem", "gem", nullptr, {3.2f, -1.2f}, 3);
  gem->Object()->SetLocalScale({1.3f, 1.3f, 1});
  ParticlePresets::Sparkle(*gem->Object()->AddComponent<ParticleSystem>());
  gem->Object()->GetComponent<ParticleSystem>()->SortingOrder = 4;
  Tween::MoveY(gem->Object(), -0.9f, 0.9f)->SetEase(Ease::InOutSine)->SetLoops(-1, LoopType::Yoyo);

  // The interface: what is going on at the top, the triggers at the bottom, the coins top right.
  SceneObject* ui = Canvas::Create("UIRoot")->Object();
  RectTransform* bar = Box("TopBar", ui, {0.5f, 1}, {0, -40}, {980, 300});
  auto* barImg = bar->Object()->AddComponent<UiImage>();
  barImg->SpriteName = "ui_panel";
  barImg->Type = UiImageType::Sliced;
  UiText* stateText = Label(Box("State", bar->Object(), {0.5f, 1}, {0, -40}, {900, 100})->Object(), "State: Idle", 64, kInk);
  UiText* caption = Label(Box("Caption", bar->Object(), {0.5f, 0}, {0, 50}, {900, 100})->Object(),
                          "A quiet street. Press Ignite.", 50, kInk);
  SceneObject* coinIcon = Put("CoinIcon", "coin", nullptr, {3.6f, 5.4f}, 30)->Object();
  coinIcon->SetLocalScale({0.7f, 0.7f, 1});
  SceneObject* countObj = SceneObject::Create("CoinCount");
  countObj->SetPosition({4.15f, 5.4f, 0});
  auto* count = countObj->AddComponent<WorldText>();
  count->Text = "0";
  count->Size = 0.55f;
  count->HAlign = 0;
  count->Color = Color::Hex(0x7a4a10);
  count->SortingOrder = 30;
  SceneObject* coin = Put("FlyingCoin", "coin", nullptr, {0, 0}, 31)->Object();
  coin->SetActive(false);

  Button* ignite = MakeButton("Ignite", ui, {-240, 120}, "ui_button_orange", "Ignite");
  Button* douse = MakeButton("Douse", ui, {240, 120}, "ui_button_blue", "Douse");

  auto* animator = h->AddComponent<Animator>();
  animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(kHouseController), "ExampleHouse"));
  auto* story = h->AddComponent<HouseStory>();
  story->Caption = caption;
  story->StateText = stateText;
  story->Confetti = confetti;
  story->Coin = coin;
  story->CoinHome = coinIcon->Position();
  story->CoinCount = count;
  ignite->OnClick.Add("OnClickIgnite", [animator] { animator->SetTrigger("Ignite"); });
  douse->OnClick.Add("OnClickDouse", [animator] { animator->SetTrigger("Douse"); });

  Engine::Get().AddDumpProvider([animator, story, flames](nlohmann::json& j) {
    j["example"] = {{"burning", animator->IsInState("Burning")},
                    {"doused", animator->IsInState("Doused")},
                    {"idle", animator->IsInState("Idle")},
                    {"saved", story->LastEvent == "OnDoused"},
                    {"flames", flames->ParticleCount()},
                    {"coins", story->Coins}};
  });
}
}  // namespace

int main(int argc, char** argv) {
  return RunLoop::Main(argc, argv, RunLoop::Example("example_clips", BuildScene));
}
