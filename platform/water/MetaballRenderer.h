// Draws the water: every simulated particle, as one liquid per colour, painted by a MetaballCanvas into
// one streaming picture over the camera's view and drawn as one quad in the World pass at SortingOrder
// (above dirt at 2 and rock at 3 by default).
//
// It also draws what the particles do not simulate: where a fast particle is stopped short (it landed or
// hit rock) a few white droplets fly off and fall, and SplashClip sounds (at most once per
// SplashInterval, louder for harder impacts); water near an enabled WaterSteam turns steam grey.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/water/MetaballCanvas.h"

struct Sprite;
class WaterParticle;

class MetaballRenderer : public Component {
 public:
  int SortingOrder = 5;
  float Resolution = 0.5f;  // picture pixels per output pixel, per axis
  MetaballSettings Settings;
  float SplashSpeed = 6.0f;      // world units per second a particle must lose at once to splash
  std::string SplashClip;        // clip path ("AudioClip/splash"); empty: silent splashes
  float SplashInterval = 0.35f;  // seconds between splash sounds, at least

  MetaballRenderer();
  ~MetaballRenderer() override;

  // Makes the picture anew at the output's current size (after a level load or a window resize), and
  // drops the splashes in flight.
  void RebuildTextures();
  int FramesPainted() const { return m_painted; }  // pictures painted (still water is not painted again)
  int SplashesStarted() const { return m_splashesStarted; }
  int SplashDroplets() const { return int(m_droplets.size()); }

  void LateUpdate() override;

 private:
  struct Droplet {
    Vec2 position, velocity;
    float age = 0, life = 0.35f, radius = 0.05f;
  };
  void UpdateSplashes(const std::vector<WaterParticle*>& particles, float dt);
  void StartSplash(Vec2 at, Vec2 velocityBefore);
  float NextRandom();  // 0..1, a fixed sequence

  MetaballCanvas m_canvas;
  std::vector<MetaballDrop> m_drops;
  std::vector<MetaballSplash> m_splashes;
  std::vector<MetaballTint> m_tints;
  std::vector<Droplet> m_droplets;
  struct Seen {
    Vec2 position, velocity;
  };
  std::unordered_map<const WaterParticle*, Seen> m_lastSeen;
  std::unordered_map<const WaterParticle*, Seen> m_seen;  // swapped with m_lastSeen each frame
  Image m_image;
  IntRect m_handed;  // the part of m_image last handed to the renderer that may hold painted pixels
  // What m_image was last painted from.
  Rect m_paintedView;
  std::vector<MetaballDrop> m_paintedDrops;
  std::vector<MetaballSplash> m_paintedSplashes;
  std::vector<MetaballTint> m_paintedTints;
  MetaballSettings m_paintedSettings;
  const Sprite* m_sprite = nullptr;
  std::string m_spriteName;
  int m_painted = 0;
  int m_splashesStarted = 0;
  float m_lastSplashSound = -1e9f;
  uint32_t m_random = 0x9e3779b9u;
};
