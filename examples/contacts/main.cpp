// Water contacts: two pipes pour, one through a sensor zone (it counts the particles that enter it and
// lets them fall on), one onto a solid block (it counts the particles that first touch it). The counts
// are drawn on screen, kept in the dump's "example" key and printed when the run ends.
//   example_contacts [--headless] [--script FILE] [--frames N] [--screenshot FILE]
#include <cstdio>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/RunLoop.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/water/MetaballRenderer.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSpawner.h"
#include "platform/water/WaterSystem.h"

namespace {

// Counts each water particle once, on its first contact or entry, and draws its box with the count.
class ParticleCounter : public Component {
 public:
  std::string Label;
  Color BoxColor = Color::White();
  int Count() const { return int(m_seen.size()); }

  void OnCollisionEnter(const Collision& c) override { Seen(c.object); }
  void OnTriggerEnter(Collider* other) override { Seen(other->Object()); }
  void LateUpdate() override {
    auto* box = Object()->GetComponent<BoxCollider2D>();
    if (!box || !Renderer::Get().Running()) return;
    const Vec2 p = Object()->Position().XY(), s = box->Size();
    const Rect r{p.x - s.x / 2, p.y - s.y / 2, s.x, s.y};
    const Color color = BoxColor;
    Renderer::Get().Submit(DrawPass::World, 4, [r, color] { Renderer::Get().DrawRect(r, color); });
    Camera* cam = Camera::Main();
    if (!cam) return;
    const Vec2 screen = cam->WorldToScreenPoint(Vec2{p.x, p.y + s.y / 2 + 0.6f});
    const std::string text = Label + ": " + std::to_string(Count());
    Renderer::Get().Submit(DrawPass::Screen, 0, [screen, text] {
      Renderer::Get().DrawRect({screen.x - 230, screen.y - 40, 460, 80}, Color(0, 0, 0, 0.45f));
      Renderer::Get().DrawText(text, {screen.x - 230, screen.y - 40, 460, 80}, 48, Color::White(), 1, 1);
    });
  }
  void OnDestroy() override { std::printf("%s counted %d particles\n", Label.c_str(), Count()); }

 private:
  void Seen(SceneObject* o) {
    if (o && o->GetComponent<WaterParticle>()) m_seen.insert(o);
  }
  std::set<const SceneObject*> m_seen;
};

ParticleCounter* Counter(const char* name, Vec2 pos, Vec2 size, bool sensor, Color color) {
  SceneObject* o = SceneObject::Create(name);
  o->SetPosition(Vec3(pos));
  auto* box = o->AddComponent<BoxCollider2D>();
  box->SetSize(size);
  box->SetTrigger(sensor);
  auto* c = o->AddComponent<ParticleCounter>();
  c->Label = name;
  c->BoxColor = color;
  return c;
}

WaterSpawner* Pipe(Vec2 pos, Color color) {
  SceneObject* o = SceneObject::Create("Pipe");
  o->SetPosition(Vec3(pos));
  auto* s = o->AddComponent<WaterSpawner>();
  s->DefaultCount = 200;
  s->LifeTime = 0;
  s->FillColor = color;
  SceneObject* art = SceneObject::Create("PipeArt", o);
  art->SetLocalPosition({0, -0.3f, 0});
  auto* r = art->AddComponent<SpriteRenderer>();
  r->SpriteName = "pipe";
  r->Size = {1.2f, 2.4f};
  r->SortingOrder = 4;
  return s;
}

ParticleCounter* g_sensor = nullptr;
ParticleCounter* g_solid = nullptr;

void Build() {
  WaterSystem::Install();
  SceneObject::Create("Camera")->AddComponent<Camera>();
  SceneObject* bg = SceneObject::Create("Background");
  auto* bgr = bg->AddComponent<SpriteRenderer>();
  bgr->SpriteName = "bg_b_0";
  bgr->Size = {10.8f, 19.2f};
  bgr->SortingOrder = -100;

  g_sensor = Counter("Sensor", {-2.6f, 1.5f}, {3.2f, 1.6f}, true, Color(1, 0.85f, 0.2f, 0.35f));
  g_solid = Counter("Solid", {2.6f, 0}, {3.2f, 0.6f}, false, Color::Hex(0x8a5a3a));
  // The ground everything ends on: a rock floor with walls.
  auto* floor = SceneObject::Create("Floor")->AddComponent<DestructibleSprite>();
  floor->Indestructible = true;
  floor->TextureName = "rock_b";
  floor->SetSortingOrder(3);
  floor->SetPoints({{-5.4f, -7}, {5.4f, -7}, {5.4f, -2}, {4.8f, -2}, {4.8f, -5}, {-4.8f, -5}, {-4.8f, -2}, {-5.4f, -2}});

  Pipe({-2.6f, 6}, Color::Hex(0x3a9bff, 0.85f))->Start();
  Pipe({2.6f, 6}, Color::Hex(0x5ad1e6, 0.85f))->Start();
  SceneObject::Create("Water")->AddComponent<MetaballRenderer>();

  static bool dumpAdded = false;
  if (!dumpAdded) {
    dumpAdded = true;
    Engine::Get().AddDumpProvider([](nlohmann::json& j) {
      j["example"] = {{"sensor", g_sensor ? g_sensor->Count() : 0}, {"solid", g_solid ? g_solid->Count() : 0}};
    });
  }
}

}  // namespace

DOUSE_COMPONENT(ParticleCounter) {
  t.Field("label", &ParticleCounter::Label);
  t.Field("boxColor", &ParticleCounter::BoxColor);
}

int main(int argc, char** argv) {
  return RunLoop::Main(argc, argv, RunLoop::Example("example_contacts", Build));
}
