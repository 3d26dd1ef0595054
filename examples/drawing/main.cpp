// Draws a little of everything the renderer offers, in a window or offscreen:
//   example_drawing [--headless] [--script FILE|-] [--frames N] [--seed N] [--screenshot FILE] [--help]
// World pass: a background, generated sprites (one turning, one additive), world text and a trail.
// Screen pass: a sliced panel, filled bars (horizontal, radial), text, lines and a clipped rectangle.
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/RunLoop.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldText.h"

namespace {
SpriteRenderer* Put(const char* sprite, Vec2 pos, int order, Vec2 size = {0, 0}) {
  SceneObject* o = SceneObject::Create(sprite);
  o->SetPosition({pos.x, pos.y, 0});
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SpriteName = sprite;
  r->SortingOrder = order;
  r->Size = size;
  return r;
}

class Spinner : public Component {
 public:
  void Update() override {
    float t = Time::GameTime();
    Object()->SetRotation(t * 90.0f);
    if (trail) trail->Object()->SetPosition({2.5f * std::cos(t * 3), -5 + 1.5f * std::sin(t * 3), 0});
  }
  TrailRenderer* trail = nullptr;
};

void DrawInterface() {
  Renderer& r = Renderer::Get();
  float t = Time::GameTime();
  r.DrawSpriteRect(r.FindSprite("ui_panel"), {90, 1380, 900, 440}, Color::White(), true);
  r.DrawText("Level 12", {90, 1400, 900, 100}, 72, Color::Hex(0x3b2a1a), 1, 1);
  r.DrawSpriteRect(r.FindSprite("ui_bar_bg"), {190, 1530, 700, 60}, Color::White(), true);
  r.DrawSpriteRect(r.FindSprite("ui_bar_fill"), {190, 1530, 700, 60}, Color::White(), false,
                   0.5f + 0.5f * std::sin(t), 1, 0);
  r.DrawSpriteRect(r.FindSprite("ui_circle"), {190, 1620, 160, 160}, Color::Hex(0xffcc33), false,
                   std::fmod(t * 0.3f, 1.0f), 3, 2);
  r.DrawSpriteRect(r.FindSprite("ui_button_green"), {420, 1630, 470, 140}, Color::White(), true);
  r.DrawText("Put out every fire in the town before it burns down", {440, 1640, 430, 120}, 34,
             Color::White(), 1, 1, 430);
  r.DrawLine({40, 40}, {1040, 140}, 8, Color(1, 1, 1, 0.7f));
  r.PushClipRect({40, 180, 300, 80});
  r.DrawRect({0, 160, 1080, 200}, Color(0.2f, 0.6f, 1, 0.6f));
  r.PopClipRect();
}

void BuildScene() {
  SceneObject* cam = SceneObject::Create("Camera");
  cam->SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  Put("bg_b_0", {0, 0}, -100, {10.8f, 19.2f});
  Put("house_b_0", {-2.5f, 1}, 0);
  Put("house_b_1", {2.5f, 1}, 0);
  Put("pipe_tower", {0, -2}, 1);
  SpriteRenderer* glow = Put("fx_glow", {-2.5f, 3}, 5, {3, 3});
  glow->Material = "additive";
  glow->Color = Color::Hex(0xff8833, 0.8f);
  Spinner* spin = Put("fx_fire", {2.5f, 3}, 5)->Object()->AddComponent<Spinner>();
  SceneObject* text = SceneObject::Create("Hint");
  text->SetPosition({0, 6, 0});
  auto* wt = text->AddComponent<WorldText>();
  wt->Text = "3";
  wt->Size = 1.5f;
  SceneObject* trailObj = SceneObject::Create("Trail");
  auto* trail = trailObj->AddComponent<TrailRenderer>();
  trail->Width = 0.4f;
  trail->Time = 0.6f;
  trail->Color = Color::Hex(0x66ccff);
  spin->trail = trail;

  // The interface is drawn by a module of the program's lifetime.
  struct Ui : EngineModule {
    const char* ModuleName() const override { return "ExampleInterface"; }
    void OnDraw() override { Renderer::Get().Submit(DrawPass::Screen, 0, DrawInterface); }
  };
  static Ui ui;
  Engine::Get().AddModule(&ui, 500);
}
}  // namespace

int main(int argc, char** argv) {
  return RunLoop::Main(argc, argv, RunLoop::Example("example_drawing", BuildScene));
}
