// Draws the water: every simulated particle, as one liquid per colour, painted by a MetaballCanvas into
// one streaming picture over the camera's view and drawn as one quad in the World pass at SortingOrder
// (above dirt at 2 and rock at 3 by default).
#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/water/MetaballCanvas.h"

struct Sprite;

class MetaballRenderer : public Component {
 public:
  int SortingOrder = 5;
  float Resolution = 0.5f;  // picture pixels per output pixel, per axis
  MetaballSettings Settings;

  MetaballRenderer();
  ~MetaballRenderer() override;

  // Makes the picture anew at the output's current size (after a level load or a window resize).
  void RebuildTextures();
  int FramesPainted() const { return m_painted; }

  void LateUpdate() override;

 private:
  MetaballCanvas m_canvas;
  std::vector<MetaballDrop> m_drops;
  Image m_image;
  const Sprite* m_sprite = nullptr;
  std::string m_spriteName;
  int m_painted = 0;
};
