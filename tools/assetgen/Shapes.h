// Signed-distance shapes and their combinations, the building blocks of every generated picture.
// Content tool layer. Distances are in pixels and never overstate the true distance (the canvas
// relies on that to skip empty tiles); combinations by min/max keep that property.
#pragma once

#include <vector>

#include "tools/assetgen/Canvas.h"

namespace assetgen::shape {

Sdf Circle(Vec2 centre, float radius);
Sdf Ellipse(Vec2 centre, float rx, float ry, float angleRad = 0.0f);
// A rectangle of half size `half` with corners rounded by `radius`, turned by `angleRad`.
Sdf RoundBox(Vec2 centre, Vec2 half, float radius, float angleRad = 0.0f);
Sdf Capsule(Vec2 a, Vec2 b, float radius);
// A capsule whose radius changes from ra at a to rb at b.
Sdf TaperedCapsule(Vec2 a, Vec2 b, float ra, float rb);
Sdf Polygon(std::vector<Vec2> points);
Sdf Star(Vec2 centre, int points, float outer, float inner, float angleRad = 0.0f);
Sdf Heart(Vec2 centre, float size);
// A band of half width `halfWidth` along a circle.
Sdf Ring(Vec2 centre, float radius, float halfWidth);
// A band along an open polyline (stems, strokes, coils).
Sdf Stroke(std::vector<Vec2> points, float radius);
// Points along a quadratic Bezier curve, for strokes and outlines.
std::vector<Vec2> Curve(Vec2 a, Vec2 control, Vec2 b, int segments);
// Everything on the side of the line through `point` that `outward` points away from.
Sdf HalfPlane(Vec2 point, Vec2 outward);

Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> parts);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Grow(Sdf a, float amount);  // outward by `amount` pixels (inward when negative)
Sdf Move(Sdf a, Vec2 delta);
Sdf Rotate(Sdf a, Vec2 pivot, float angleRad);
// Uniform scale about a pivot; the distance is scaled with it so it stays a true distance.
Sdf Scale(Sdf a, Vec2 pivot, float factor);

}  // namespace assetgen::shape
