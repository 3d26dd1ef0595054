// A ribbon along the path its object travelled in the last `Time` seconds, narrowing and fading to its end.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Renderer.h"

class TrailRenderer : public Component {
 public:
  float Time = 0.5f;      // seconds a point of the path stays
  float Width = 0.2f;     // at the head (world units)
  float EndWidth = 0.0f;  // at the tail
  ::Color Color = ::Color::White();
  ::Color EndColor = ::Color(1, 1, 1, 0);
  float MinVertexDistance = 0.05f;
  bool Emitting = true;
  int SortingOrder = 0;

  void Clear();  // forgets the path
  int PointCount() const { return int(m_points.size() - m_head); }

  // Records the object's position and submits this frame's draw (the renderer calls it).
  void SubmitDraw();
  // Every enabled one, in the order they were enabled (the renderer calls it once a frame).
  static void SubmitAll();

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Point {
    Vec2 pos;
    float time;
  };
  void Record();
  std::vector<Point> m_points;  // oldest first from m_head
  size_t m_head = 0;
  std::vector<Vertex> m_verts;
};
