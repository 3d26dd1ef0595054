#include "gameplay/GamePlay.h"

#include "gameplay/DigGuide.h"
#include <algorithm>
#include <climits>
#include <cmath>

#include "analytics/GAWrapper.h"
#include "data/Game.h"
#include "data/LevelManager.h"
#include "data/LevelRef.h"
#include "data/User.h"
#include "device/AudioManager.h"
#include "device/Vibrator.h"
#include "economy/CoinBalance.h"
#include "economy/SkinManager.h"
#include "framework/ComponentSingleton.h"
#include "framework/FxPool.h"
#include "gameplay/CameraShake.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/LevelMap.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PutOutFireButton.h"
#include "gameplay/WaterPipe.h"
#include "platform/Format.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Prefab.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioListener.h"
#include "platform/device/DeviceInfo.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/terrain/DragStamp.h"
#include "platform/water/MetaballRenderer.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSpawner.h"
#include "platform/water/WaterSystem.h"
#include "screens/GameScreen.h"
#include "screens/UIManager.h"

DOUSE_COMPONENT(GamePlay) {
  t.Field("GameState", &GamePlay::GameState);
  t.Field("ResetCount", &GamePlay::ResetCount);
  t.Field("FinishCount", &GamePlay::FinishCount);
  t.Field("CanPutOutFire", &GamePlay::CanPutOutFire);
  t.Field("CoinsGet", &GamePlay::CoinsGet);
  t.Operation("GameSuccess", &GamePlay::GameSuccess);
  t.Operation("NextLevel", &GamePlay::NextLevel);
  t.Operation("Restart", &GamePlay::Restart);
}

namespace {
constexpr float kDigStep = 0.3f;       // dig effects every 0.3 world units along a cut
constexpr float kDigEndMargin = 0.1f;  // and none this close to its end
constexpr float kDigRadius = 0.82f;
constexpr int kMaxDigFx = 256;        // a cut longer than any screen gets no more than this many

UIManager* Ui() { return UIManager::Instance(); }
GameScreen* Screen() {
  UIManager* ui = Ui();
  return ui ? ui->GameScreen.Get() : nullptr;
}
}  // namespace

GamePlay* GamePlay::Instance() { return ComponentSingleton<GamePlay>::Instance(); }

std::string GamePlay::GroupLetter() const {
  GAWrapper* w = GAWrapper::Instance();
  if (!w) return "C";
  return w->ABLevel.A() ? "A" : w->ABLevel.B() ? "B" : "C";
}

void GamePlay::SetScore(int score) {
  m_score = score;
  if (UIManager* ui = Ui()) ui->SetScore(score);
}

void GamePlay::SetProgress(float p) {
  m_progress = p;
  if (UIManager* ui = Ui()) ui->SetProgresss(p);
}

LevelTable_LevelDatas GamePlay::LoadTable(const char* path) {
  try {
    return LevelTable_LevelDatas::Load(path);
  } catch (const ResourceLoadError& e) {
    Log::Error(e.what());
    return {};
  }
}

void GamePlay::Awake() {
  if (!ComponentSingleton<GamePlay>::Claim(this, true)) return;
  GameState = ::GameState::Hall;
  m_isStageReady = false;
  Random::InitState(int(Time::NowUnixMs() % 1000));
  User& user = Game::User();
  user.Init();
  Game::LevelManager();
  Game::SkinManager().Init();
  LevelDatasA = LoadTable("Table/LevelTable_LevelDatas_a");
  LevelDatasB = LoadTable("Table/LevelTable_LevelDatas_b");
  LevelDatasC = LoadTable("Table/LevelTable_LevelDatas_c");
  AudioListener::SetVolume(user.SoundEnable.Value() ? 1.0f : 0.0f);
  ThemeConfig.Init();
}

void GamePlay::Start() {
  if (Instance() != this) return;
  if (DragToSlice) DragToSlice->BeforeStamp = [this](Vec3 from, Vec3 to) { OnBeforeStamp(from, to); };
  ResetGame(false);
  EnterGameState();
  if (GAWrapper* w = GAWrapper::Instance()) w->DE_Enter();
}

void GamePlay::OnDestroy() {
  if (Instance() != this) return;
  if (DragToSlice) DragToSlice->BeforeStamp = nullptr;
}

void GamePlay::ClearResultParticles() {
  for (auto& ps : ResultParticles)
    if (ps) {
      ps->Clear();
      ps->Stop();
    }
}

void GamePlay::ResetGame(bool /*isHall*/) {
  // A win's wait for its popup belongs to the level that was won: a level built before it ends (from
  // the console or a script) neither counts as passed nor gets that level's popup over it.
  if (m_successSequence) StopRoutine(m_successSequence);
  m_successSequence = {};
  m_levelFailed = false;
  m_stoppedPours.clear();
  SetScore(0);
  FinishCount = 0;
  CoinsGet = 0;
  m_isStageReady = false;
  Time::SetTimeScale(1);
  m_currentLevel = Game::User().LevelNum();
  SetProgress(0);
  ClearResultParticles();
  StartRoutine(ResetSequence());
}

Routine GamePlay::ResetSequence() {
  LoadLevel();
  ResetTheme();
  if (DragToSlice) {
    DragToSlice->Enable();
    DragToSlice->Clear();
  }
  GameStartTime = Time::GameTime();
  m_isStageReady = true;
  co_await NextFrame();
}

void GamePlay::LoadLevel() {
  if (Level) {
    // The old level is removed at the end of the frame; its pipes stop now, or a pipe still pouring
    // would drop a particle into the new level before then.
    for (WaterSpawner* spawner : Level->Object()->GetComponentsInChildren<WaterSpawner>(true)) spawner->Stop();
    SceneObject::Destroy(Level->Object());
  }
  Level = nullptr;
  m_levelError.clear();
  // The previous level's water goes with it; a particle still falling would reach the new houses.
  if (WaterSystem* water = WaterSystem::Get()) {
    std::vector<WaterParticle*> live = water->Particles();
    for (WaterParticle* p : live) p->Object()->SetActive(false);
  }

  std::string letter = GroupLetter();
  const LevelTable_LevelDatas& table = letter == "A" ? LevelDatasA : letter == "B" ? LevelDatasB : LevelDatasC;
  for (char& c : letter) c = char(std::tolower(static_cast<unsigned char>(c)));
  LevelDatas = &table;
  int row = table.RowIndexOf(m_currentLevel);
  m_levelRow = row;
  if (row < 0) {
    LevelData = {};
    ShowBrokenLevel(Format("level table {0} has no rows", letter));
    return;
  }
  LevelData = table.LevelDatas[size_t(row)];
  try {
    LevelRef ref = LevelRef::Load(LevelData.GetLevelRefResPath(letter));
    SceneObject* templ = LevelMap::Load(ref.Level);
    SceneObject* instance = Prefab::Instantiate(*templ, nullptr);
    instance->SetName(templ->Name());
    Level = instance->GetComponent<LayerPrefab>();
    // A dig guide teaches the first pass through the table: a player whose level number has gone round
    // to the first rows again (level 61 of 60) has dug long since.
    if (m_currentLevel > int(table.LevelDatas.size())) DigGuide::RemoveIn(instance);
  } catch (const ResourceLoadError& e) {
    ShowBrokenLevel(e.what());
  }
  for (SceneObject* root : Scene::Current().Roots())
    for (MetaballRenderer* m : root->GetComponentsInChildren<MetaballRenderer>()) m->RebuildTextures();
}

void GamePlay::ShowBrokenLevel(const std::string& error) {
  // A level that cannot be built is not started half-made: an empty level says so and the log names
  // the file and the place.
  m_levelError = error;
  Log::Error(Format("Level {0} cannot be played: {1}", m_currentLevel, error));
  SceneObject* root = SceneObject::Create("BrokenLevel");
  auto* text = SceneObject::Create("Message", root)->AddComponent<WorldText>();
  text->Text = "This level could not be loaded";
  text->Size = 0.5f;
  text->SortingOrder = 50;
  Level = root->AddComponent<LayerPrefab>();
}

bool GamePlay::ResetTheme() {
  if (!BackgroundImage) return true;
  BackgroundImage->SetSprite(ThemeConfig.BackgroundFor(IsGroupB(), m_currentLevel, LevelData.Bonus));
  return true;
}

void GamePlay::EnterGameState() {
  GameState = ::GameState::Gaming;
  if (UIManager* ui = Ui()) {
    ui->ShowGameUI();
    ui->ResetGameScreen(m_currentLevel, m_progress, m_score);
  }
  if (GameScreen* screen = Screen()) screen->OnGameStart();
  Time::SetTimeScale(1);
  Game::User().CurrentPlayCount++;
  ClearResultParticles();
  if (GAWrapper* w = GAWrapper::Instance()) w->OnProgressionStart(m_currentLevel);
}

void GamePlay::Play() {
  ResetGame(false);
  EnterGameState();
}

void GamePlay::Restart() {
  ResetGame(false);
  EnterGameState();
}

void GamePlay::EnterHallState() {
  ResetGame(false);
  EnterGameState();
}

void GamePlay::NextLevel() {
  ResetGame(false);
  EnterGameState();
  if (GameScreen* screen = Screen()) screen->ShowSkinButton();
}

void GamePlay::Revive() {
  ResumeFailedLevel();
  EnterGameState();
}

void GamePlay::OnPointerDown(const PointerEventData&) {
  if (!m_isStageReady) return;
  if (GameState == ::GameState::Hall) {
    ResetGame(false);
    EnterGameState();
  }
}

void GamePlay::OnPointerUp(const PointerEventData&) {
  if (!Level || m_levelFailed) return;
  Level->OnTap();
  if (!CanPutOutFire) {
    Level->StartEmitWater();
    return;
  }
  if (!GameCamera) return;
  // The camera looks straight into the plane, so the ray meets it at one point: what lies under it.
  Ray ray = GameCamera->ScreenPointToRay(Input::PointerPosition());
  Collider* hit = Physics2D::OverlapPoint({ray.origin.x, ray.origin.y}, HouseLayerMask);
  if (!hit) return;
  OnFireFinish* house = hit->Object()->GetComponent<OnFireFinish>();
  GameScreen* screen = Screen();
  if (house && screen && screen->PutOutFireButton) screen->PutOutFireButton->PutOutFire(house);
}

void GamePlay::OnBeforeStamp(Vec3 from, Vec3 to) {
  // The player digs: a level's guide to its first stroke has done its work.
  if (Level) DigGuide::DismissIn(Level->Object());
  PlayDigFx(from, kDigRadius);
  // Effects every kDigStep along the cut, none closer than kDigEndMargin to its end. Points are counted
  // from the start rather than stepped, so the walk ends whatever the length: a step below the float
  // precision of a far point used to leave it in place for ever.
  Vec2 a{from.x, from.y}, d = Vec2{to.x, to.y} - a;
  float len = d.Length();
  if (!std::isfinite(len) || len <= 0) return;
  double n = std::floor((double(len) - kDigEndMargin) / kDigStep);
  int steps = int(std::clamp(n, 0.0, double(kMaxDigFx)));
  for (int i = 1; i <= steps; i++) {
    Vec2 p = a + d * (float(i) * kDigStep / len);
    PlayDigFx({p.x, p.y, 0}, kDigRadius);
  }
}

void GamePlay::PlayDigFx(Vec3 pos, float radius) {
  auto hit = Physics2D::CircleCast({pos.x, pos.y}, radius, {0, 1}, 0, m_stampLayerMask);
  if (!hit || !hit->object) return;
  SceneObject* parent = hit->object->Parent();
  if (!parent) return;
  DestructibleSprite* ground = parent->GetComponent<DestructibleSprite>();
  if (!ground || ground->Indestructible) return;
  if (ShardFxPool) {
    if (SceneObject* fx = ShardFxPool->Create()) fx->SetPosition(pos);
  }
  if (CanPutOutFire) {
    GameScreen* screen = Screen();
    if (screen && screen->PutOutFireButton) screen->PutOutFireButton->CancelPutOut();
  }
}

void GamePlay::OnOpenSettingScreen() {
  if (DragToSlice) DragToSlice->Disable();
}

void GamePlay::OnCloseSettingScreen() {
  if (DragToSlice && !m_levelFailed) DragToSlice->Enable();
}

void GamePlay::GameSuccess() {
  if (GameState == ::GameState::Result || m_levelFailed) return;
  Vibrator::VibratorMedium();
  if (CameraShake* shake = GameCamera ? GameCamera->Object()->GetComponent<CameraShake>() : nullptr) shake->ShakeIt();
  GameUsedTime = Time::GameTime() - GameStartTime;
  EnterResultState(false);
  m_successSequence = StartRoutine(SuccessSequence());
}

void GamePlay::EnterResultState(bool /*isSucc*/) {
  GameUsedTime = Time::GameTime() - GameStartTime;
  if (DragToSlice) DragToSlice->Disable();
  if (GameState == ::GameState::Result) return;
  GameState = ::GameState::Result;
  IsNewRecord = false;
  User& user = Game::User();
  if (user.BestScore.Value() < m_score) {
    user.BestScore.SetValue(m_score);
    IsNewRecord = true;
  }
  if (GameScreen* screen = Screen()) screen->OnGameFinished();
  if (UIManager* ui = Ui()) ui->ShowResultUI();
}

Routine GamePlay::SuccessSequence() {
  for (auto& ps : ResultParticles)
    if (ps) ps->Play();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound("level_complete", 1);
  co_await WaitSeconds(3);
  {
    // The passed level and what its popup credits as it opens (the level's coins) reach the store in
    // one commit: a run killed at any moment has both or neither.
    PrefStore::Batch together;
    User& user = Game::User();
    // The last level number there is stays the last: the rows go round the table, so play goes on.
    if (user.LevelNum() < INT_MAX) user.SetLevelNum(user.LevelNum() + 1);
    UIManager* ui = Ui();
    if (ui) {
      int houseSkins = int(SkinConfig.HouseSkins.size());
      if (LevelData.SkinReward && Game::SkinManager().CurrentHouse.Value() < houseSkins - 1) {
        ui->ShowSkinReward();
        // The house reward takes the coin reward's place, not the coins: what the gems of a row that is
        // both gave is stored here, with the passed level.
        CoinBalance::Add(CoinsGet);
      } else if (LevelData.Bonus && CoinsGet > 0) ui->ShowCoinReward();
      else if (GroupLetter() == "A") ui->ShowSuccScreen();
      else ui->ShowSuccOldScreen();
    }
  }
  if (GAWrapper* w = GAWrapper::Instance()) {
    w->OnProgressionComplete(m_currentLevel);
    w->PE_ResetClickCount(m_currentLevel, ResetCount);
  }
  ResetCount = 0;
  Log::Info("Pass Level :" + std::to_string(m_currentLevel));
}

void GamePlay::GameFail() {
  if (GameState == ::GameState::Result) return;
  DeviceInfo::Vibrate();
  if (GameScreen* screen = Screen()) screen->OnGameFinished();
  StopFailedLevel();
  StartRoutine(FailSequence());
}

void GamePlay::StopFailedLevel() {
  if (m_levelFailed) return;
  m_levelFailed = true;
  if (DragToSlice) DragToSlice->Disable();
  // The pipes stop where they are; a revive lets them pour what they had left.
  if (!Level) return;
  for (WaterSpawner* spawner : Level->Object()->GetComponentsInChildren<WaterSpawner>()) {
    if (!spawner->IsSpawning()) continue;
    m_stoppedPours.emplace_back(spawner, spawner->LeftToPour());
    spawner->Stop();
  }
}

void GamePlay::PourWhenPlayGoesOn(WaterSpawner* spawner, int count) {
  if (m_levelFailed && spawner) m_stoppedPours.emplace_back(spawner, count);
}

void GamePlay::ResumeFailedLevel() {
  if (!m_levelFailed) return;
  m_levelFailed = false;
  if (DragToSlice) DragToSlice->Enable();
  for (auto& [spawner, left] : m_stoppedPours) {
    if (!spawner || left <= 0) continue;
    // A tower let go of behind the fail screen stays stopped.
    if (WaterPipe* pipe = spawner->Object()->GetComponent<WaterPipe>(); pipe && !pipe->IsStartEmit()) continue;
    spawner->Start(left);
  }
  m_stoppedPours.clear();
}

Routine GamePlay::FailSequence() {
  co_await NextFrame();
  if (GAWrapper* w = GAWrapper::Instance()) w->OnProgressionFailScore(m_currentLevel);
}
