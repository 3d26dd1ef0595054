// The game controller: loads the profile and the level tables when the scene starts, builds the level
// of the stored level number, turns the finger into digging effects and water release, ends the level
// when every house is out and opens the popup that follows.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/LevelData.h"
#include "data/LevelTable_LevelDatas.h"
#include "data/ThemeConfig.h"
#include "economy/HouseSkin.h"
#include "gameplay/GameState.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class Camera;
class DragStamp;
class FxPool;
class LayerPrefab;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class WaterSpawner;
struct PointerEventData;

class GamePlay : public Component {
 public:
  // Set when the first controller is created; a second one removes itself.
  static GamePlay* Instance();

  ::GameState GameState = ::GameState::Hall;
  Ref<Camera> GameCamera;
  bool IsNewRecord = false;
  std::vector<Ref<ParticleSystem>> ResultParticles;
  int ResetCount = 0;
  uint32_t HouseLayerMask = 1u;  // layers a put-out-fire tap may hit
  LevelTable_LevelDatas LevelDatasA, LevelDatasB, LevelDatasC;
  Ref<LayerPrefab> Level;
  Ref<DragStamp> DragToSlice;
  int FinishCount = 0;
  Ref<FxPool> ShardFxPool;
  const LevelTable_LevelDatas* LevelDatas = nullptr;  // the table of the player's group at the last load
  ::LevelData LevelData;
  Ref<SceneObject> ButtonAnimOnPushPrefab;
  bool CanPutOutFire = false;
  Ref<SpriteRenderer> BackgroundImage;
  int CoinsGet = 0;
  ::ThemeConfig ThemeConfig;
  ::SkinConfig SkinConfig;
  float GameStartTime = 0;
  float GameUsedTime = 0;

  bool IsStageReady() const { return m_isStageReady; }
  float Progress() const { return m_progress; }
  void SetProgress(float p);
  int Score() const { return m_score; }
  void SetScore(int score);
  int CurrentLevel() const { return m_currentLevel; }
  // The layers on which the dig effect looks for dirt.
  void SetStampLayerMask(uint32_t mask) { m_stampLayerMask = mask; }
  uint32_t StampLayerMask() const { return m_stampLayerMask; }
  // The load error of the level on show, empty when it loaded.
  const std::string& LevelError() const { return m_levelError; }
  // The row of the current level in its table, -1 when the table has none.
  int LevelRow() const { return m_levelRow; }
  // The player's group: "A", "B" or "C" (C without an analytics wrapper).
  std::string GroupLetter() const;
  bool IsGroupB() const { return GroupLetter() == "B"; }

  // The level was lost (GameFail): it stands still behind the fail screen (no digging, no pouring, no
  // house takes water, no win) until play starts again, or goes on with a revive.
  bool LevelFailed() const { return m_levelFailed; }
  // A pipe told to pour while the level is lost pours `count` when a revive plays it on.
  void PourWhenPlayGoesOn(WaterSpawner* spawner, int count);

  bool IsGameState() const { return GameState == ::GameState::Gaming; }
  bool IsPlaying() const { return GameState == ::GameState::Hall || GameState == ::GameState::Gaming; }

  void ResetGame(bool isHall);
  void EnterGameState();
  void Play();
  void Restart();
  void EnterHallState();
  void NextLevel();
  void Revive();

  void OnPointerDown(const PointerEventData& e);
  void OnPointerUp(const PointerEventData& e);
  void OnDrag(const PointerEventData& /*e*/) {}
  void OnBeforeStamp(Vec3 from, Vec3 to);
  void PlayDigFx(Vec3 pos, float radius);
  void OnOpenSettingScreen();
  void OnCloseSettingScreen();

  bool ResetTheme();
  void GameSuccess();
  void GameFail();
  void EnterResultState(bool isSucc);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Routine ResetSequence();
  Routine SuccessSequence();
  Routine FailSequence();
  void LoadLevel();
  void ShowBrokenLevel(const std::string& error);
  void ClearResultParticles();
  void StopFailedLevel();
  void ResumeFailedLevel();
  static LevelTable_LevelDatas LoadTable(const char* path);

  bool m_isStageReady = false;
  float m_progress = 0;
  int m_score = 0;
  int m_currentLevel = 1;
  uint32_t m_stampLayerMask = 1u;
  std::string m_levelError;
  int m_levelRow = -1;
  bool m_levelFailed = false;
  RoutineId m_successSequence;  // the 3 s from a win to its popup; a level built again ends it
  std::vector<std::pair<Ref<WaterSpawner>, int>> m_stoppedPours;  // what each stopped pipe had left
};
