#include "app/game/GameModule.h"

#include "ads/Ads.h"
#include "ads/BannerAd.h"
#include "ads/UIBanner.h"
#include "analytics/Analysis.h"
#include "analytics/GAWrapper.h"
#include "analytics/MobileNotifications.h"
#include "data/ThemeConfig.h"
#include "device/AudioManager.h"
#include "device/SROptions.h"
#include "device/screenshot.h"
#include "device/VibratorAndroid.h"
#include "economy/CoinUI.h"
#include "economy/EconomyDump.h"
#include "economy/HouseSkin.h"
#include "framework/AutoDesactive.h"
#include "framework/FxPool.h"
#include "gameplay/CameraShake.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GameplayDump.h"
#include "gameplay/GameplayPrefabs.h"
#include "gameplay/LevelAutomation.h"
#include "gameplay/PutOutFireButton.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Prefab.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/anim/AnimModule.h"
#include "platform/debug/DebugConsole.h"
#include "platform/fx/ParticlePresets.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/terrain/DragStamp.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiText.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/water/MetaballRenderer.h"
#include "platform/water/WaterSystem.h"
#include "screens/EconomyScreens.h"
#include "screens/FailScreenBuilder.h"
#include "screens/GameScreen.h"
#include "screens/GuideScreenBuilder.h"
#include "screens/MainScreen.h"
#include "screens/PopupParts.h"
#include "screens/ScreenBuilder.h"
#include "screens/TouchPad.h"
#include "screens/UIManager.h"

namespace {
constexpr int kGroundLayer = 0;  // dirt, rock and houses

// A dirt-shard burst that returns to its pool after a second.
SceneObject* ShardTemplate() {
  auto t = SceneObject::CreateDetached("DirtShards");
  auto* ps = t->AddComponent<ParticleSystem>();
  ParticlePresets::DirtShards(*ps);
  ps->SortingOrder = 9;
  t->AddComponent<AutoDesactive>()->Delay = 1.0f;
  // The scrape of the dig: every cut that throws shards scrapes too (the mixer keeps a run of them even).
  auto* scrape = t->AddComponent<AudioSource>();
  scrape->SetClip(AudioClips::Find("AudioClip/dig_scrape"));
  scrape->SetVolume(0.5f);
  return Prefab::Keep(std::move(t));
}

// When the saved game cannot be written, a strip at the top says so for the first seconds of the run,
// over everything else; the dump shows it as "StoreNotice".
void StoreNotice(SceneObject* root) {
  static Ref<SceneObject> shown;
  static bool dumpAdded = false;
  if (!dumpAdded) {
    dumpAdded = true;
    Engine::Get().AddDumpProvider([](nlohmann::json& j) {
      if (shown && shown->ActiveInHierarchy()) j["StoreNotice"] = PrefStore::Notice();
    });
  }
  shown = nullptr;
  if (!PrefStore::SavesLost()) return;
  RectTransform* strip = RectTransform::Create("StoreNotice", root);
  strip->SetAnchors({0, 1}, {1, 1});
  strip->Pivot = {0.5f, 1};
  strip->AnchoredPosition = {0, -160};
  strip->SizeDelta = {-60, 130};
  auto* band = strip->Object()->AddComponent<UiImage>();
  band->Color = ::Color(0.1f, 0.1f, 0.12f, 0.85f);
  RectTransform* label = RectTransform::Create("Text", strip->Object());
  label->Stretch();
  label->SizeDelta = {-40, -20};
  auto* text = label->Object()->AddComponent<UiText>();
  text->Text = PrefStore::Notice();
  text->FontSize = 38;
  text->BestFit = true;
  text->MinFontSize = 20;
  text->Color = ::Color(1, 1, 1, 1);
  auto* hide = strip->Object()->AddComponent<AutoDesactive>();
  hide->Delay = 8;
  hide->IgnoreTimeScale = true;
  hide->Init();
  shown = strip->Object();
}

// The one canvas: the touch surface under everything, the game and home screens, then the popup layer
// and the top layer over them.
UIManager* BuildInterface() {
  Canvas* canvas = Canvas::Create("Canvas", nullptr, 0);
  SceneObject* root = canvas->Object();
  root->SetSurvivesSceneLoad();

  auto* pad = PopupParts::FullScreen("TouchPad", root)->Object()->AddComponent<TouchPad>();
  GameScreen* screen = ScreenBuilder::BuildGameScreen(root);
  EconomyScreens::BuildGameButtons(screen);
  MainScreen* home = ScreenBuilder::BuildMainScreen(root);
  SceneObject* coins = EconomyScreens::BuildCoinCounter(root)->Object();
  screen->CoinUI = coins;

  SceneObject* popup = PopupParts::FullScreen("Popup", root)->Object();
  SceneObject* top = PopupParts::FullScreen("Top", root)->Object();

  auto* ui = SceneObject::Create("UIManager")->AddComponent<UIManager>();
  ui->CoinUi = coins;
  ui->Top = top;
  ui->Popup = popup;
  ui->MainScreen = home;
  ui->GameScreen = screen;
  ui->TouchPad = pad;
  ui->SuccScreenPrefab = ScreenBuilder::SuccScreenTemplate(true);
  ui->SuccScreenOldPrefab = ScreenBuilder::SuccScreenTemplate(false);
  ui->PausedScreenPrefab = ScreenBuilder::PausedScreenTemplate();
  ui->SettingScreenPrefab = ScreenBuilder::SettingScreenTemplate();
  ui->ShopScreenPrefab = EconomyScreens::ShopScreenTemplate();
  ui->CoinRewardPrefab = EconomyScreens::CoinRewardTemplate();
  ui->SkinRewardPrefab = EconomyScreens::SkinRewardTemplate();
  ui->FailScreenPrefab = FailScreenBuilder::FailScreenTemplate();
  ui->ReviveScreenPrefab = FailScreenBuilder::ReviveScreenTemplate();
  ui->GuideScreenPrefab = GuideScreenBuilder::GuideScreenTemplate();
  UIManager::AddDump();
  StoreNotice(root);
  return ui;
}
}  // namespace

void GameModule::BuildScene() {
  PhysicsWorld::Install();
  WaterSystem::Install();
  UiModule::Install();
  AnimModule::Install();
  LevelAutomation::Install();
  GameplayDump::Install();
  EconomyDump::Install();

  // Analytics starts with the scene: it opens the SDK session and draws or loads the A/B group.
  SceneObject::Create("GAWrapper")->AddComponent<GAWrapper>();
  // The other trackers start with it; the notifications component schedules nothing yet.
  SceneObject::Create("Analysis")->AddComponent<Analysis>();
  SceneObject::Create("MobileNotifications")->AddComponent<MobileNotifications>();
  SceneObject::Create("AudioManager")->AddComponent<AudioManager>();
  // Advertising: the mediator starts the ad configuration and its network adapters.
  SceneObject::Create("Ads")->AddComponent<Ads>();
  // The win's medium shake goes through it; on the desktop it only logs and counts.
  SceneObject::Create("VibratorAndroid")->AddComponent<VibratorAndroid>();

  auto* camera = SceneObject::Create("GameCamera")->AddComponent<Camera>();
  // A win shakes the view a little, under a soft white flash.
  auto* shake = camera->Object()->AddComponent<CameraShake>();
  shake->shakeAmount = 1.5f;
  shake->shakeDuration = 0.6f;
  SceneObject* flash = SceneObject::Create("Flash", camera->Object());
  auto* glow = flash->AddComponent<SpriteRenderer>();
  glow->SpriteName = "fx_glow";
  glow->Size = {16, 22};
  glow->SortingOrder = 100;
  flash->SetActive(false);
  shake->Flash = glow;
  auto* background = SceneObject::Create("Background")->AddComponent<SpriteRenderer>();
  background->Size = {10.8f, 19.2f};
  background->SortingOrder = -100;
  SceneObject::Create("Water")->AddComponent<MetaballRenderer>()->SplashClip = "AudioClip/splash";

  auto* stamp = SceneObject::Create("DragToSlice")->AddComponent<DragStamp>();
  stamp->ReadInputDirectly = false;  // the touch surface hands it the finger
  stamp->StampRadius = 0.5f;

  auto* shards = SceneObject::Create("ShardFxPool")->AddComponent<FxPool>();
  shards->ItemTemplate = ShardTemplate();

  SceneObject* celebration = SceneObject::Create("ResultParticles");
  celebration->SetPosition({0, 4.5f, 0});
  std::vector<Ref<ParticleSystem>> results;
  for (float x : {-2.5f, 2.5f}) {
    SceneObject* o = SceneObject::Create("Confetti", celebration);
    o->SetLocalPosition({x, 0, 0});
    auto* ps = o->AddComponent<ParticleSystem>();
    ParticlePresets::Celebration(*ps);
    ps->PlayOnAwake = false;
    ps->Looping = false;
    ps->SortingOrder = 30;
    ps->StopAndClear();
    results.push_back(ps);
  }

  BuildInterface();

  // The banner requester, and the interface's banner strip on its own canvas over the screens; the
  // strip stays hidden until a Google banner loads with the remote "banner" switch on.
  SceneObject::Create("BannerAd")->AddComponent<BannerAd>();
  {
    Canvas* bannerCanvas = Canvas::Create("BannerCanvas", nullptr, 50);
    RectTransform* strip = RectTransform::Create("Banner", bannerCanvas->Object());
    strip->SetAnchors({0, 0}, {1, 0});
    strip->SizeDelta = {0, Ads::BannerAreaHeight()};
    strip->AnchoredPosition = {0, Ads::BannerAreaHeight() / 2};
    auto* frame = strip->Object()->AddComponent<UiImage>();
    frame->SpriteName = "ui_panel_dark";
    frame->Type = UiImageType::Sliced;
    frame->RaycastTarget = false;
    strip->Object()->SetActive(false);
    auto* ui = bannerCanvas->Object()->AddComponent<UIBanner>();
    ui->BannerCanvas = bannerCanvas->Object();
    ui->Banner = strip;
  }

  // Developer aids: the debug console lists the options; space (or the console) saves a capture.
  DebugConsole::SetOptions(SROptions::Current());
  SceneObject::Create("Screenshot")->AddComponent<screenshot>();

  // The controller reads its scene fields when it is created, so they are set before it comes alive.
  SceneObject* host = SceneObject::Create("GamePlay");
  host->SetActive(false);
  auto* game = host->AddComponent<GamePlay>();
  game->GameCamera = camera;
  game->BackgroundImage = background;
  game->DragToSlice = stamp;
  game->ShardFxPool = shards;
  game->ResultParticles = results;
  game->ButtonAnimOnPushPrefab = GameplayPrefabs::ButtonPushFlash();
  game->HouseLayerMask = LayerMask::Of(kGroundLayer);
  game->SetStampLayerMask(LayerMask::Of(kGroundLayer));
  try {
    game->ThemeConfig = ThemeConfig::Load();
  } catch (const ResourceLoadError& e) {
    Log::Error(e.what());
  }
  game->SkinConfig = SkinConfig::Load();
  host->SetActive(true);
}
