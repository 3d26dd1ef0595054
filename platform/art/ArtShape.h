#pragma once

#include <functional>
#include <vector>

#include "platform/art/ArtVec.h"

// A 2D shape as a signed distance in pixels (negative inside) plus conservative bounds.
// Combinators build new shapes; everything is evaluated lazily per pixel by ArtCanvas.
struct ArtShape {
  std::function<float(ArtVec)> Dist;
  ArtRect Bounds;
  // True when |Dist| never exceeds the real distance to the edge; the rasteriser then skips
  // runs of pixels that are surely all outside or all inside.
  bool Bounded = true;
  float operator()(ArtVec p) const { return Dist(p); }
};

ArtShape Circle(ArtVec c, float r);
ArtShape Ellipse(ArtVec c, float rx, float ry);
// Axis-aligned box given by centre and half size, corners rounded by radius.
ArtShape Box(ArtVec c, ArtVec half, float radius = 0);
// Box from its top-left corner and size.
ArtShape BoxAt(float x, float y, float w, float h, float radius = 0);
ArtShape Capsule(ArtVec a, ArtVec b, float r);
// Closed polygon, any winding; rounding grows it outward by radius.
ArtShape Polygon(std::vector<ArtVec> points, float radius = 0);
ArtShape Star(ArtVec c, float outer, float inner, int points, float rotation = 0);
// Ring centred on radius r with the given half thickness.
ArtShape Ring(ArtVec c, float r, float halfThickness);
// Ring sector from angle a0 to a1 (radians, clockwise on screen) with round caps.
ArtShape Arc(ArtVec c, float r, float halfThickness, float a0, float a1);

ArtShape Union(const ArtShape& a, const ArtShape& b);
ArtShape Union(const std::vector<ArtShape>& shapes);
ArtShape SmoothUnion(const ArtShape& a, const ArtShape& b, float k);
ArtShape Subtract(const ArtShape& a, const ArtShape& cut);
ArtShape Intersect(const ArtShape& a, const ArtShape& b);
ArtShape Translate(const ArtShape& s, ArtVec offset);
ArtShape Rotate(const ArtShape& s, ArtVec pivot, float radians);
ArtShape Scale(const ArtShape& s, ArtVec pivot, float k);
ArtShape Expand(const ArtShape& s, float d);
// Hollow band of the given half thickness around the outline.
ArtShape Outline(const ArtShape& s, float halfThickness);
