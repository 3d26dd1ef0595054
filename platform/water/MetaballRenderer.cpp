#include "platform/water/MetaballRenderer.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/water/WaterParticle.h"
#include "platform/water/WaterSystem.h"

DOUSE_COMPONENT(MetaballRenderer) {
  t.Field("sortingOrder", &MetaballRenderer::SortingOrder);
  t.Field("resolution", &MetaballRenderer::Resolution);
  t.Operation("RebuildTextures", &MetaballRenderer::RebuildTextures);
}

namespace {
// Renderer sprites live for the whole run: names of renderers gone are reused.
std::vector<std::string>& FreeNames() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

MetaballRenderer::MetaballRenderer() {
  static int next = 0;
  if (!FreeNames().empty()) {
    m_spriteName = FreeNames().back();
    FreeNames().pop_back();
  } else {
    m_spriteName = "water/metaballs/" + std::to_string(next++);
  }
}

MetaballRenderer::~MetaballRenderer() { FreeNames().push_back(m_spriteName); }

void MetaballRenderer::RebuildTextures() {
  m_sprite = nullptr;
  m_image = Image();
}

void MetaballRenderer::LateUpdate() {
  Renderer& r = Renderer::Get();
  WaterSystem* water = WaterSystem::Get();
  if (!r.Running() || !water || water->ActiveCount() == 0) return;
  Rect view;
  if (Camera* cam = Camera::Main()) view = cam->WorldView();
  else view = {-9.6f * Camera::kAspect, -9.6f, 19.2f * Camera::kAspect, 19.2f};
  const Vec2 output = r.OutputSize();
  const int w = std::max(8, int(std::lround(output.x * Resolution)));
  const int h = std::max(8, int(std::lround(output.y * Resolution)));
  if (m_image.Width() != w || m_image.Height() != h) {
    m_image = Image(w, h);
    m_sprite = nullptr;
  }

  m_drops.clear();
  const float margin = 0.5f;
  for (WaterParticle* p : water->Particles()) {
    const Vec2 pos = p->Object()->Position().XY();
    if (pos.x < view.x - margin || pos.y < view.y - margin || pos.x > view.x + view.w + margin ||
        pos.y > view.y + view.h + margin)
      continue;
    m_drops.push_back({pos, p->Radius, p->Color});
  }
  if (m_drops.empty()) return;
  m_canvas.Paint(m_drops, view, Settings, m_image);
  if (!m_sprite) m_sprite = r.CreateSprite(m_spriteName, m_image, float(w) / view.w);
  else r.UpdateSprite(m_sprite, m_image);
  m_painted++;

  const Sprite* sprite = m_sprite;
  const Vec2 center = view.Center(), size{view.w, view.h};
  r.Submit(DrawPass::World, SortingOrder, [sprite, center, size] {
    Renderer::Get().DrawSprite(sprite, center, size, 0, Color::White());
  });
}
