// Polyline helpers shared by the contour code: simplification and area.
#pragma once
#include <vector>

#include "platform/Math.h"

// Douglas-Peucker: drops points closer than `tolerance` to the line through the points kept around them.
// Open lines keep both ends (chunk seams depend on that); closed lines are split at the point farthest
// from the first so the loop keeps its extent.
void SimplifyPolyline(std::vector<Vec2>& points, bool closed, float tolerance);

// Positive for counter-clockwise loops.
float SignedArea(const std::vector<Vec2>& loop);
