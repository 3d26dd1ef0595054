// Draws a sprite at its object's world placement (position = the sprite's pivot, rotation, lossy scale).
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

struct Sprite;

enum class SpriteDrawMode { Simple = 0, Sliced = 1 };

class SpriteRenderer : public Component {
 public:
  std::string SpriteName;
  ::Color Color = ::Color::White();
  int SortingOrder = 0;
  Vec2 Size{0, 0};  // world units before the object's scale; zero: the sprite's own size
  SpriteDrawMode DrawMode = SpriteDrawMode::Simple;
  bool FlipX = false;
  bool FlipY = false;
  std::string Material = "default";  // "default" or "additive"

  void SetSprite(const std::string& name) { SpriteName = name; }
  void SetSprite(const Sprite* sprite);
  const Sprite* GetSprite() const;  // null when the name is empty or unknown
  Vec2 DrawnSize() const;           // Size, or the sprite's own size, before scale
  Rect WorldBounds() const;         // axis-aligned box around the drawn sprite

  // Submits this frame's draw (the renderer calls it for every enabled renderer).
  void SubmitDraw();

  // Every enabled one, in the order they were enabled (the renderer calls it once a frame).
  static void SubmitAll();

  void OnEnable() override;
  void OnDisable() override;

 private:
  mutable const Sprite* m_sprite = nullptr;
  mutable std::string m_cachedName;
  mutable bool m_resolved = false;
};
