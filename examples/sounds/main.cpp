// The game's synthesised sounds: each clip played once, one of them looping, and the listener's volume
// (which mutes what is playing too). The debug console (F1, backquote or a three-finger tap) shows the
// same controls as fields and buttons.
//   example_sounds [--headless] [--script FILE] [--frames N] [--screenshot FILE] [--export-wav DIR]
// --export-wav writes every game clip as DIR/<name>.wav first. demo.txt plays clips, loops one, turns the
// volume down to silence and back, and opens the console for the picture.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/RunLoop.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/debug/DebugConsole.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiText.h"

namespace {
// The order sets each button's place in BuildScene's two-column grid, and the names double as the
// file names that ExportWavs writes. Seven entries leave the right half of the fourth row free for
// the loop button.
const char* const kClips[] = {"level_complete",     "coin_reward_open", "page_slide", "car_select",
                              "skin_unlock_select", "car_reward_get",   "按钮"};
constexpr const char* kLoopClip = "coin_reward_open";

// Takes the bare name and adds the prefix the clip table uses. ExportWavs uses the result without
// a null test, so every name in kClips has to be one the table knows.
const AudioClip* Clip(const std::string& name) { return AudioClips::Find(AudioClips::kPrefix + name); }

// The board behind the buttons; also the debug console's options object.
class SoundBoard : public Component {
 public:
  // All three pointers stay null until BuildScene fills them right after adding the component. The
  // methods below use them untested, so they must be set before the first Update or click.
  AudioSource* Shots = nullptr;   // one-shots over each other
  AudioSource* Looper = nullptr;  // the looping clip
  UiText* Status = nullptr;

  void Play(const std::string& name) { Shots->PlayOneShot(Clip(name)); }
  void PlayLevelComplete() { Play("level_complete"); }
  void PlayFanfare() { Play("car_reward_get"); }
  void PlayTap() { Play("按钮"); }
  void ToggleLoop() { SetLooping(!Looping()); }
  // 100% -> 50% -> 0% -> 100%
  void StepVolume() {
    // The limits lie halfway between the steps, so a volume set elsewhere still finds its place:
    // 0.6 from the console goes to 0, and 0.2 goes to 1.
    float v = AudioListener::Volume();
    AudioListener::SetVolume(v > 0.75f ? 0.5f : v > 0.25f ? 0.0f : 1.0f);
  }

  bool Looping() const { return Looper->IsPlaying(); }
  void SetLooping(bool on) {
    // Asking for the state it is already in does nothing, so a repeated "on" does not call Play
    // again on a loop that is running.
    if (on == Looping()) return;
    if (on) Looper->Play();
    else Looper->Stop();
  }

  // Rebuilds the status from the mixer and the listener on each update instead of tracking clicks,
  // so changes made through the debug console show up as well.
  void Update() override {
    const auto& voices = AudioMixer::Get().Voices();
    std::string playing;
    for (auto& v : voices) playing += (playing.empty() ? "" : ", ") + v.clip->Name();
    // Adding 0.5 before the cut to int rounds to the nearest percent: 0.996 shows as 100, not 99.
    Status->Text = "Volume " + std::to_string(int(AudioListener::Volume() * 100 + 0.5f)) + "%\n" +
                   (playing.empty() ? std::string("Silence") : "Playing: " + playing);
  }
};
}  // namespace

DOUSE_COMPONENT(SoundBoard) {
  // Reads and writes the listener directly, so this field and the volume button work on the same
  // value and the board holds no copy.
  t.Property<float>("volume", [](const SoundBoard&) { return AudioListener::Volume(); },
                    [](SoundBoard&, float v) { AudioListener::SetVolume(v); }, "声音", "音量 (volume)");
  // Goes through SetLooping, so writing back the current value leaves the loop alone.
  t.Property<bool>("loop", [](const SoundBoard& b) { return b.Looping(); },
                   [](SoundBoard& b, bool on) { b.SetLooping(on); }, "声音", "循环 (loop)");
  t.Operation("stepVolume", &SoundBoard::StepVolume, "声音", "Step volume");
  t.Operation("playLevelComplete", &SoundBoard::PlayLevelComplete, "Clips", "level_complete");
  t.Operation("playFanfare", &SoundBoard::PlayFanfare, "Clips", "car_reward_get");
  t.Operation("playTap", &SoundBoard::PlayTap, "Clips", "按钮");
}

namespace {
// Callers here pass the anchor {0.5, 1} with negative y positions, which count down from the top
// edge of the parent.
RectTransform* Box(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->AnchorAt(anchor);
  rt->AnchoredPosition = position;
  rt->SizeDelta = size;
  return rt;
}

// The label stretches over its parent, so the parent's size decides the text area. The returned
// text can be kept and changed later, as Status is.
UiText* Label(SceneObject* parent, const std::string& text, float size, Color color) {
  RectTransform* rt = RectTransform::Create("Label", parent);
  rt->Stretch();
  auto* t = rt->Object()->AddComponent<UiText>();
  t->Text = text;
  t->FontSize = size;
  t->Color = color;
  return t;
}

// The image and the Button share one object, and the label is a child of it. The caller adds the
// click handler to the returned button.
Button* MakeButton(const std::string& name, SceneObject* parent, Vec2 position, Vec2 size, const std::string& sprite,
                   const std::string& text) {
  RectTransform* rt = Box(name, parent, {0.5f, 1}, position, size);
  auto* img = rt->Object()->AddComponent<UiImage>();
  img->SpriteName = sprite;
  img->Type = UiImageType::Sliced;
  Label(rt->Object(), text, 42, Color::White());
  return rt->Object()->AddComponent<Button>();
}

void BuildScene() {
  UiModule::Install();
  SceneObject::Create("Camera")->AddComponent<Camera>();

  SceneObject* root = Canvas::Create("UIRoot")->Object();
  RectTransform* bg = RectTransform::Create("Background", root);
  bg->Stretch();
  bg->Object()->AddComponent<UiImage>()->Color = Color::Hex(0x2c4a78);
  Label(Box("Title", root, {0.5f, 1}, {0, -40}, {1000, 100})->Object(), "Sounds", 72, Color::White());

  auto* board = root->AddComponent<SoundBoard>();
  // Two sources keep the loop apart from the one-shots: Looping asks only Looper, so a clip played
  // on Shots never counts as the loop.
  board->Shots = SceneObject::Create("Shots", root)->AddComponent<AudioSource>();
  board->Looper = SceneObject::Create("Looper", root)->AddComponent<AudioSource>();
  // Clip and loop flag are set here once, because SetLooping only starts and stops the source.
  board->Looper->SetClip(Clip(kLoopClip));
  board->Looper->SetLoop(true);

  // Two columns of clips, then the loop and the volume.
  int i = 0;
  for (const char* name : kClips) {
    // Even indices go left and odd ones right, and the integer division i / 2 gives the row. Index
    // 5 lands at x 255, y -170 - 115 * 2 = -400.
    float x = i % 2 ? 255.0f : -255.0f, y = -170.0f - 115.0f * float(i / 2);
    Button* b = MakeButton(std::string("Play_") + name, root, {x, y}, {490, 100}, "ui_button_blue", name);
    // The handler owns a copy of the name as a string, ready for Play, and each clip's handler
    // gets its own key.
    b->OnClick.Add(std::string("OnClickPlay_") + name, [board, n = std::string(name)] { board->Play(n); });
    i++;
  }
  // Row 3 puts this at y -515, to the right of the seventh clip. An eighth clip would land on the
  // same spot, so move this button if kClips grows.
  Button* loop = MakeButton("Loop", root, {255, -170.0f - 115.0f * 3}, {490, 100}, "ui_button_orange",
                            std::string("Loop ") + kLoopClip);
  loop->OnClick.Add("OnClickLoop", [board] { board->ToggleLoop(); });
  // At 1000 wide it spans both columns, whose outer edges are at -500 and 500.
  Button* volume = MakeButton("Volume", root, {0, -650}, {1000, 100}, "ui_button_green", "Volume 100 / 50 / 0");
  volume->OnClick.Add("OnClickVolume", [board] { board->StepVolume(); });
  board->Status = Label(Box("Status", root, {0.5f, 1}, {0, -760}, {1000, 110})->Object(), "", 36,
                        Color(1, 1, 1, 0.9f));

  DebugConsole::SetOptions(board);
  DebugConsole::AddOperation("Clips", "Stop everything", [board] {
    board->Shots->Stop();
    board->Looper->Stop();
  });

  // The values are read when a dump is made, not now. The count covers the whole mixer, so
  // one-shots and the loop are both in it.
  Engine::Get().AddDumpProvider([board](nlohmann::json& j) {
    j["example"] = {{"looping", board->Looping()},
                    {"loopVolume", board->Looper->EffectiveVolume()},
                    {"playingCount", AudioMixer::Get().Voices().size()}};
  });
}

// Writes every game clip to dir/<name>.wav; false when one cannot be written.
bool ExportWavs(const std::string& dir) {
  std::error_code ec;
  // This overload does not throw, and its error is not read; a folder that could not be made shows
  // up when SaveWav fails below.
  std::filesystem::create_directories(dir, ec);
  bool ok = true;
  for (const char* name : kClips) {
    std::string file = (std::filesystem::path(dir) / (std::string(name) + ".wav")).string(), error;
    if (Clip(name)->SaveWav(file, error)) {
      std::printf("%s (%.3f s)\n", file.c_str(), double(Clip(name)->Length()));
    } else {
      // A failure is noted and the loop goes on, so the remaining clips are still written.
      std::fprintf(stderr, "example_sounds: %s\n", error.c_str());
      ok = false;
    }
  }
  return ok;
}
}  // namespace

int main(int argc, char** argv) {
  // Collects what is left for RunLoop once the export flag and its folder are taken out; the
  // program name at index 0 stays.
  std::vector<char*> args;
  for (int i = 0; i < argc; i++) {
    if (std::string(argv[i]) == "--export-wav") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "example_sounds: --export-wav needs a folder\n");
        return 2;
      }
      // The increment steps over the folder, so it is not taken for an argument of its own. A
      // failed export ends the run with 4, a missing folder with 2.
      if (!ExportWavs(argv[++i])) return 4;
      // Three arguments are the program, the flag and the folder. With --headless added there are
      // four, and the scene runs after the export.
      if (argc == 3) return 0;  // only the export was asked for
      continue;
    }
    args.push_back(argv[i]);
  }
  return RunLoop::Main(int(args.size()), args.data(), RunLoop::Example("example_sounds", BuildScene));
}
