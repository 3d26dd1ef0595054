// A piece of ground drawn from a polygon: dirt the player digs, or rock (Indestructible) nothing digs.
//
// The polygon (Points) is in the object's local space; position and rotation place it, scale is not
// applied. The ground is a TerrainMask; its outline collides through a DestructibleCollider on a child
// object named "Collider" (made on first enable when the object has none), so a physics query that hits
// the ground reports that child and the DestructibleSprite is on the hit object's parent.
//
// It draws itself in the World pass at SortingOrder: the texture TextureName tiled over the ground in
// world coordinates, with a dark crumbly rim along dirt edges and a light bevel on rock. The picture is
// repainted where a cut changed it and uploaded at most once a frame.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class TerrainMask;
class DestructibleCollider;
struct Sprite;

class DestructibleSprite : public Component {
 public:
  std::vector<Vec2> Points;           // local polygon, either winding
  bool Indestructible = false;        // rock: the drag stamp leaves it alone
  std::string TextureName = "dirt_b";
  int SortingOrder = 2;
  float CellSize = 0.05f;             // mask resolution, world units
  float TileSize = 2.56f;             // world units one repeat of the texture covers
  float EdgeWidth = 0.14f;            // the rim or bevel along the outline
  ::Color Tint = ::Color::White();

  DestructibleSprite();
  ~DestructibleSprite() override;

  // Replaces the polygon and rebuilds the ground (anything dug is lost).
  void SetPoints(std::vector<Vec2> points);
  // Another texture (themes swap art by sprite name); the ground keeps its shape.
  void ReplaceTexture(const std::string& spriteName);
  void SetSortingOrder(int order) { SortingOrder = order; }
  int GetSortingOrder() const { return SortingOrder; }

  // Removes a round stamp dragged from a to b (world points). hardness 1 clears the ground in one pass.
  // Cuts rock too: Indestructible only keeps the drag stamp away. True when any ground was removed.
  bool Cut(Vec2 worldA, Vec2 worldB, float radius, float hardness = 1.0f);

  bool SolidAt(Vec2 world) const;
  float SolidFraction() const;  // ground left over ground at creation; 0 without a polygon
  Rect WorldBounds() const;     // of the polygon, axis-aligned
  const TerrainMask* Mask() const;  // null until there is a polygon
  DestructibleCollider* GroundCollider() const;
  int PaintCount() const { return m_paintCount; }  // pictures uploaded so far, for tools and tests
  int MaskGeneration() const { return m_maskGeneration; }  // bumps whenever the mask is made anew

  // Every enabled one, in the order they were enabled.
  static const std::vector<DestructibleSprite*>& All();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  friend class DestructibleCollider;
  struct Picture;
  void EnsureMask();
  void EnsureCollider();
  void Repaint();
  void Draw();

  std::unique_ptr<TerrainMask> m_mask;
  std::vector<Vec2> m_builtPoints;
  float m_builtCellSize = 0;
  std::unique_ptr<Picture> m_picture;
  int m_paintCount = 0;
  int m_maskGeneration = 0;
};
