// Dig and pour: a block of dirt over a rock ledge, with a pipe above it. Drag through the dirt to dig;
// the pipe starts pouring when the finger is first lifted, and the water runs down whatever was dug and
// stops on rock.
//   example_dig_and_pour [--headless] [--script FILE] [--frames N] [--screenshot FILE]
// The dump's "example" key tells how much water is out and how much dirt is left.
#include "platform/Engine.h"
#include "platform/RunLoop.h"
#include "platform/Input.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/terrain/DragStamp.h"
#include "platform/water/MetaballRenderer.h"
#include "platform/water/WaterSpawner.h"
#include "platform/water/WaterSystem.h"

namespace {

// Starts the pipe on the first release of the pointer.
class PourOnRelease : public Component {
 public:
  Ref<WaterSpawner> Pipe;
  void Update() override {
    for (const PointerEvent& e : Input::FrameEvents())
      if (e.phase == PointerPhase::Up && Pipe && !m_poured) {
        m_poured = true;
        Pipe->Start();
      }
  }

 private:
  bool m_poured = false;
};

DestructibleSprite* Ground(const char* name, std::vector<Vec2> points, bool rock) {
  auto* g = SceneObject::Create(name)->AddComponent<DestructibleSprite>();
  g->Indestructible = rock;
  g->TextureName = rock ? "rock_b" : "dirt_b";
  g->SetSortingOrder(rock ? 3 : 2);
  g->SetPoints(std::move(points));
  return g;
}

void Sprite(const char* name, Vec2 pos, int order, Vec2 size = {0, 0}, float rotation = 0) {
  SceneObject* o = SceneObject::Create(name);
  o->SetPosition(Vec3(pos));
  o->SetRotation(rotation);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->SpriteName = name;
  r->SortingOrder = order;
  r->Size = size;
}

DestructibleSprite* g_dirt = nullptr;

void Build() {
  WaterSystem::Install();
  SceneObject::Create("Camera")->AddComponent<Camera>();
  Sprite("bg_b_0", {0, 0}, -100, {10.8f, 19.2f});

  // Dirt from the pipe's mouth down to the bottom, a rock ledge across its middle and a rock floor.
  g_dirt = Ground("Dirt", {{-5.4f, -6.5f}, {5.4f, -6.5f}, {5.4f, 4.2f}, {-5.4f, 4.2f}}, false);
  Ground("Ledge", {{-5.4f, -0.9f}, {1.2f, -0.9f}, {1.6f, -0.5f}, {1.2f, -0.1f}, {-5.4f, -0.1f}}, true);
  Ground("Floor", {{-5.4f, -8.5f}, {5.4f, -8.5f}, {5.4f, -6.3f}, {2.2f, -6.0f}, {-5.4f, -6.4f}}, true);

  SceneObject* pipeObject = SceneObject::Create("Pipe");
  pipeObject->SetPosition({-2.6f, 5.2f, 0});
  auto* pipe = pipeObject->AddComponent<WaterSpawner>();
  pipe->DefaultCount = 500;
  pipe->LifeTime = 0;
  Sprite("pipe", {-2.6f, 4.9f}, 4, {1.2f, 1.2f * 160.0f / 80.0f});

  SceneObject::Create("Stamp")->AddComponent<DragStamp>()->StampRadius = 0.45f;
  SceneObject::Create("Water")->AddComponent<MetaballRenderer>();
  SceneObject::Create("Pour")->AddComponent<PourOnRelease>()->Pipe = pipe;

  static bool dumpAdded = false;
  if (!dumpAdded) {
    dumpAdded = true;
    Engine::Get().AddDumpProvider([](nlohmann::json& j) {
      WaterSystem* w = WaterSystem::Get();
      j["example"] = {{"water", w ? w->ActiveCount() : 0}, {"dirtLeft", g_dirt ? g_dirt->SolidFraction() : 0.0f}};
    });
  }
}

}  // namespace

DOUSE_COMPONENT(PourOnRelease) { t.Field("pipe", &PourOnRelease::Pipe); }

int main(int argc, char** argv) {
  return RunLoop::Main(argc, argv, RunLoop::Example("example_dig_and_pour", Build));
}
