/*
 * Builds in code the object trees for the lost-level popup and the revive screen.
 * FailScreenTemplate makes a root, puts the FailScreen component on it, hangs the panel and its
 * contents underneath, and stores in the component's fields the nodes the screen switches or fills
 * later. ProgressPanel and ScorePanel each build one result panel and return its component, so the
 * caller can wire it. Parts that overlap or belong to the revive mode start hidden, and the
 * finished tree is handed to Prefab::Keep.
 */
#include "screens/FailScreenBuilder.h"

#include <memory>

#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "screens/FailScreen.h"
#include "screens/PopupParts.h"
#include "screens/ProgressUI.h"
#include "screens/ResultScoreUI.h"
#include "screens/ReviveScreen.h"
#include "screens/TextRow.h"

using namespace PopupParts;

namespace {
const Color kGreen = Color::Hex(0x3fa34d);

// A round badge with a level number in it.
UiText* LevelBadge(SceneObject* parent, const char* name, float x, const std::string& sprite, Color ink) {
  // The badge is anchored at the parent's centre, so x is a signed distance from the middle of the
  // row. Only the text is returned, so a caller that wants the disc itself has to find it by name.
  RectTransform* badge = Box(name, parent, {0.5f, 0.5f}, {x, 0}, {120, 120});
  Picture(badge, sprite);
  return Label(Box("Num", badge->Object(), {0.5f, 0.5f}, {0, 2}, {100, 80}), "1", 56, ink);
}

// The level badges with the bar between them, and the line under them.
ProgressUI* ProgressPanel(SceneObject* panel) {
  RectTransform* node = Box("NodeProgress", panel, {0.5f, 1}, {0, -590}, {760, 240});
  auto* progress = node->Object()->AddComponent<ProgressUI>();
  RectTransform* row = Box("Row", node->Object(), {0.5f, 1}, {0, 0}, {760, 130});
  // Background and fill have the same box, 480 wide, so they reach 240 either side of the centre.
  // The badges sit at 270 with a half-width of 60 and start at 210, which covers 30 units of the
  // bar at each end.
  Picture(Box("BarBg", row->Object(), {0.5f, 0.5f}, {0, 0}, {480, 48}), "ui_bar_bg", UiImageType::Sliced);
  UiImage* bar = Picture(Box("Bar", row->Object(), {0.5f, 0.5f}, {0, 0}, {480, 48}), "ui_bar_fill",
                         UiImageType::Filled);
  bar->FillMethod = FillMethod::Horizontal;
  bar->FillOrigin = 0;
  progress->ProgressBar = bar;
  // The bar's ends hide under the badges: its fill runs over the part that shows.
  progress->ProgressBarRange = {0.08f, 0.92f};
  // The badges are made after the bar so that they lie over its ends.
  progress->CurrLevelNum1 = LevelBadge(row->Object(), "Current", -270, "ui_circle", kInk);
  progress->NextLevelNum1 = LevelBadge(row->Object(), "Next", 270, "ui_circle", kInk);
  // These lookups must use the names given to LevelBadge above, since their results are used at
  // once.
  row->Object()->Find("Current")->GetComponent<UiImage>()->Color = kGold;
  row->Object()->Find("Next")->GetComponent<UiImage>()->Color = Color::Hex(0xe9dcc4);
  progress->CompletedText =
      Label(Box("CompletedText", node->Object(), {0.5f, 0}, {0, 0}, {700, 90}), "0% completed", 64, kInk);
  // This line shares its place with CompletedText, so only one of the two can be shown at a time.
  // The template starts with the percentage.
  progress->CleardText =
      Label(Box("CleardText", node->Object(), {0.5f, 0}, {0, 0}, {700, 90}), "Level 1 cleared!", 64, kGreen);
  progress->CleardText->Object()->SetActive(false);
  return progress;
}

// Builds the score layout's panel. ResultScoreUI gets its two texts and the record ribbon, while
// the caption is fixed and stays unwired.
ResultScoreUI* ScorePanel(SceneObject* panel) {
  RectTransform* node = Box("NodeScore", panel, {0.5f, 1}, {0, -580}, {760, 260});
  auto* score = node->Object()->AddComponent<ResultScoreUI>();
  Label(Box("Caption", node->Object(), {0.5f, 1}, {0, -20}, {600, 56}), "SCORE", 44, kInk);
  score->ScoreText = Label(Box("ScoreText", node->Object(), {0.5f, 0.5f}, {0, 10}, {600, 130}), "0", 120, kInk);
  score->BestScoreText =
      Label(Box("BestScoreText", node->Object(), {0.5f, 0}, {0, 10}, {600, 64}), "Best score: 0", 50, kInk);
  // The ribbon lies over the best-score line at the bottom of the panel, so it is built hidden and
  // has to be switched on for a record.
  RectTransform* record = Box("NewRecord", node->Object(), {0.5f, 0}, {0, 6}, {420, 80});
  Picture(record, "ui_button_orange", UiImageType::Sliced);
  Caption(record->Object(), "New record!", 48, Color::White());
  record->Object()->SetActive(false);
  score->NewRecord = record->Object();
  return score;
}
}  // namespace

// The holder owns the tree while it is being built, and root is only a borrowed pointer into it.
// Everything must therefore be attached and wired before the holder is moved away at the end.
SceneObject* FailScreenBuilder::FailScreenTemplate(bool isArrive) {
  std::unique_ptr<SceneObject> holder;
  SceneObject* root = Root("FailScreen", holder);
  auto* screen = root->AddComponent<FailScreen>();
  // The flag is only stored. Both headings and both result panels stay active in the template, and
  // choosing between them is left to the screen.
  screen->IsArrive = isArrive;
  Backdrop(root);

  RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, 20}, {880, 1100});
  Picture(panel, "ui_panel", UiImageType::Sliced);
  SceneObject* p = panel->Object();

  // The heading: a near miss, or a run that got somewhere.
  RectTransform* noArrive = Box("NoArriveUI", p, {0.5f, 1}, {0, -50}, {780, 200});
  Label(Box("Title", noArrive->Object(), {0.5f, 1}, {0, 0}, {780, 120}), "So close!", 104, kInk);
  // "Level" and the number, centred together under the title whatever the number's length.
  RectTransform* levelLine = Box("Level", noArrive->Object(), {0.5f, 1}, {0, -125}, {780, 70});
  auto* levelRow = levelLine->Object()->AddComponent<TextRow>();
  RectTransform* levelCaption = Box("Caption", levelLine->Object(), {0.5f, 0.5f}, {0, 0}, {260, 70});
  levelRow->Texts.push_back(Label(levelCaption, "Level", 54, kInk));
  screen->NoArriveUI = noArrive->Object();
  RectTransform* arrive = Box("ArriveUI", p, {0.5f, 1}, {0, -50}, {780, 200});
  Label(Box("Title", arrive->Object(), {0.5f, 1}, {0, 0}, {780, 120}), "Well played!", 104, kInk);
  Label(Box("Sub", arrive->Object(), {0.5f, 1}, {0, -125}, {780, 70}), "The fire won this time", 50, kInk);
  screen->ArriveUI = arrive->Object();

  screen->Progress = ProgressPanel(p);
  // The number is added after the caption because the row keeps its texts in reading order. Layout
  // has to wait until both are in the list.
  UiText* levelNum = Label(Box("Num", levelLine->Object(), {0.5f, 0.5f}, {0, 0}, {160, 70}), "1", 54, kInk);
  levelRow->Texts.push_back(levelNum);
  levelRow->Layout();
  // ProgressUI fills this text although it sits in the heading and not in the progress panel, so
  // hiding NoArriveUI hides the number too.
  screen->Progress->CurrLevelNum2 = levelNum;
  // The layout has no second place for the next level: NextLevelNum2 stays empty.
  screen->ResultScoreUi.push_back(ScorePanel(p));
  screen->NodeProgress = screen->Progress->Object();
  screen->NodeScore = screen->ResultScoreUi.front()->Object();

  // A house still on fire, between the heading and the panels, its flames clear of the line above.
  RectTransform* house = Box("House", p, {0.5f, 1}, {0, -275}, {300, 300});
  Picture(house, "house_ac_1");
  Picture(Box("Fire", house->Object(), {0.5f, 0.5f}, {40, 90}, {150, 150}), "fx_fire");

  // The revive mode: a ring that empties around the seconds left, beside the revive button.
  RectTransform* countdown = Box("NodeCountdown", p, {0.5f, 0}, {-270, 85}, {170, 170});
  Picture(Box("Back", countdown->Object(), {0.5f, 0.5f}, {0, 0}, {140, 140}), "ui_circle")->Color =
      Color::Hex(0xf3dcb6);
  // The ring is 170 across and the disc behind it 140, which leaves a rim of 15 units around the
  // seconds.
  UiImage* ring = Picture(Box("Ring", countdown->Object(), {0.5f, 0.5f}, {0, 0}, {170, 170}), "ui_ring",
                          UiImageType::Filled);
  ring->FillMethod = FillMethod::Radial360;
  ring->FillOrigin = 2;
  ring->Color = Color::Hex(0xf08a24);
  screen->CountdownProgress = ring;
  screen->CountdownText =
      Label(Box("CountdownText", countdown->Object(), {0.5f, 0.5f}, {0, 4}, {120, 100}), "5", 90, kInk);
  countdown->Object()->SetActive(false);
  screen->NodeCountdown = countdown->Object();

  // The revive button and the restart button further down both sit at the panel's bottom centre
  // and would overlap, so a mode may show only one of them. Revive spans -150 to 330 across,
  // leaving 35 units to the count-down, which ends at -185.
  Button* revive = MakeButton("BtnRevive", p, {0.5f, 0}, {90, 90}, {480, 160}, "ui_button_green");
  Icon(revive->Object(), "ui_icon_video", 92, {-140, 4});
  RectTransform* reviveLabel = FullScreen("Label", revive->Object());
  // Moves the left edge of the label 110 units in, which shifts the words to the right, away from
  // the icon.
  reviveLabel->SetOffsetMin({110, 10});
  Label(reviveLabel, "Revive", 66, Color::White());
  // The handler is bound by its name as a string, so renaming the method means changing this text
  // as well.
  Bind(revive, "ClickVideoRevive");
  revive->Object()->SetActive(false);
  screen->BtnRevive = revive->Object();

  // This button hangs on the root, not on the panel. The panel's lower edge is at 20 - 550 = -530
  // and the button's top at -660 + 55 = -605, so it stands 75 units below the panel.
  Button* noThanks = MakeButton("BtnNoThanks", root, {0.5f, 0.5f}, {0, -660}, {380, 110}, "ui_button_grey");
  Caption(noThanks->Object(), "No, thanks", 52, Color::White());
  Bind(noThanks, "ClickNoThanks");
  noThanks->Object()->SetActive(false);
  screen->BtnNoThanks = noThanks->Object();

  // The one button left active, which makes the untouched template show the plain restart mode.
  Button* restart = MakeButton("BtnRestart", p, {0.5f, 0}, {0, 90}, {560, 160}, "ui_button_orange");
  Icon(restart->Object(), "ui_icon_retry", 92, {-170, 4});
  RectTransform* restartLabel = FullScreen("Label", restart->Object());
  restartLabel->SetOffsetMin({120, 10});
  Label(restartLabel, "Try again", 66, Color::White());
  Bind(restart, "ClickRestart");
  screen->BtnRestart = restart->Object();

  RectTransform* network = Box("NetworkFail", p, {0.5f, 0}, {0, 30}, {700, 56});
  Label(network, "No connection: the video could not load", 40, Color::Hex(0xd2452f));
  network->Object()->SetActive(false);
  screen->NetworkFail = network->Object();

  AnimatorOn(root, PopupController("FailScreenAnim"));
  return Prefab::Keep(std::move(holder));
}

// The revive screen gets only a root and its component; no child parts are built or wired here.
SceneObject* FailScreenBuilder::ReviveScreenTemplate() {
  std::unique_ptr<SceneObject> holder;
  SceneObject* root = Root("ReviveScreen", holder);
  root->AddComponent<ReviveScreen>();
  return Prefab::Keep(std::move(holder));
}
