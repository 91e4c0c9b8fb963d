// Distance functions for circles, boxes, capsules, polygons and their combinations.
// Content tool layer; the formulas are the standard exact or lower-bound 2D distances.
#include "tools/assetgen/Shapes.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace assetgen::shape {

// Like every shape here, the result is negative inside, zero on the edge and positive outside. The
// parameters are captured by value, so the returned function can outlive the call.
Sdf Circle(Vec2 centre, float radius) {
  return [=](Vec2 p) { return Length(p - centre) - radius; };
}

// Both radii must be above zero because they divide. For radii 10 and 5, a point 20 along the long
// axis gives (2 - 1) * 5 = 5, while the true distance is 10.
Sdf Ellipse(Vec2 centre, float rx, float ry, float angleRad) {
  const float minR = std::min(rx, ry);
  return [=](Vec2 p) {
    const Vec2 q = Rotated(p - centre, -angleRad);
    // Distance in the unit-circle space times the smaller radius: a lower bound of the true one.
    return (Length({q.x / rx, q.y / ry}) - 1.0f) * minR;
  };
}

Sdf RoundBox(Vec2 centre, Vec2 half, float radius, float angleRad) {
  // The limit keeps a large radius from pushing the shape beyond its half size.
  radius = std::min({radius, half.x, half.y});
  return [=](Vec2 p) {
    const Vec2 q0 = Rotated(p - centre, -angleRad);
    // Measures against a box shrunk by the radius, which is subtracted again at the end. Half size
    // {10, 6} with radius 2 and a point at (13, 0) gives q = (5, -4), and 5 - 2 = 3.
    const Vec2 q{std::abs(q0.x) - half.x + radius, std::abs(q0.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

Sdf Capsule(Vec2 a, Vec2 b, float radius) { return TaperedCapsule(a, b, radius, radius); }

Sdf TaperedCapsule(Vec2 a, Vec2 b, float ra, float rb) {
  return [=](Vec2 p) {
    const Vec2 ab = b - a;
    // When both ends coincide, the minimum avoids a division by zero; t becomes 0 and the shape is
    // a circle of radius ra.
    const float len2 = std::max(Dot(ab, ab), 1e-6f);
    const float t = Clamp01(Dot(p - a, ab) / len2);
    // Linear radius along the axis; slightly under the exact cone distance, which is allowed.
    return Length(p - (a + ab * t)) - Lerp(ra, rb, t);
  };
}

// Closes itself by joining the last point to the first, and works for either winding direction.
// Fewer than three points give an empty shape.
Sdf Polygon(std::vector<Vec2> points) {
  return [pts = std::move(points)](Vec2 p) {
    const size_t n = pts.size();
    if (n < 3) return std::numeric_limits<float>::max();
    // Squared distances are compared, so one square root at the end is enough.
    float best = Dot(p - pts[0], p - pts[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      const Vec2 e = pts[j] - pts[i];
      const Vec2 w = p - pts[i];
      const Vec2 b = w - e * Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-6f));
      best = std::min(best, Dot(b, b));
      // An edge flips the sign when it spans the height of p and lies on the tested side; an odd
      // number of flips means inside. Using >= at one end and < at the other counts a shared
      // corner once.
      const bool c1 = p.y >= pts[i].y;
      const bool c2 = p.y < pts[j].y;
      const bool c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(best);
  };
}

Sdf Star(Vec2 centre, int points, float outer, float inner, float angleRad) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float r = (i % 2 == 0) ? outer : inner;
    // Subtracting a quarter turn puts the first outer point straight up. Five points give ten
    // corners, 36 degrees apart.
    const float a = angleRad - kPi / 2.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
    pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return Polygon(std::move(pts));
}

Sdf Heart(Vec2 centre, float size) {
  // The classic parametric heart, sampled into a polygon; `size` is about half its width.
  std::vector<Vec2> pts;
  constexpr int kSteps = 72;
  for (int i = 0; i < kSteps; ++i) {
    const float t = 2.0f * kPi * static_cast<float>(i) / kSteps;
    const float s = std::sin(t);
    const float x = 16.0f * s * s * s;
    const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
    // y is negated because the screen's y grows downwards. The curve reaches about 12 up and 17
    // down, so the shift of 2.5 centres it; its x spans 16 either way, hence the division.
    pts.push_back(centre + Vec2{x, -y - 2.5f} * (size / 16.0f));
  }
  return Polygon(std::move(pts));
}

Sdf Ring(Vec2 centre, float radius, float halfWidth) {
  return [=](Vec2 p) { return std::abs(Length(p - centre) - radius) - halfWidth; };
}

// An empty list gives an empty shape, and a single point a dot.
Sdf Stroke(std::vector<Vec2> points, float radius) {
  return [pts = std::move(points), radius](Vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      const Vec2 ab = pts[i + 1] - pts[i];
      const float t = Clamp01(Dot(p - pts[i], ab) / std::max(Dot(ab, ab), 1e-6f));
      best = std::min(best, Length(p - (pts[i] + ab * t)));
    }
    if (pts.size() == 1) best = Length(p - pts[0]);
    return best - radius;
  };
}

// Returns segments + 1 points including both ends; segments must be at least 1 because it divides.
std::vector<Vec2> Curve(Vec2 a, Vec2 control, Vec2 b, int segments) {
  std::vector<Vec2> pts;
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    const float u = 1.0f - t;
    pts.push_back(a * (u * u) + control * (2.0f * u * t) + b * (t * t));
  }
  return pts;
}

Sdf HalfPlane(Vec2 point, Vec2 outward) {
  // Unit length is what makes the dot product a distance in pixels.
  const Vec2 n = Normalised(outward);
  return [=](Vec2 p) { return Dot(p - point, n); };
}

Sdf Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

// An empty list yields the largest float, so nothing is inside.
Sdf Union(std::vector<Sdf> parts) {
  return [ps = std::move(parts)](Vec2 p) {
    float best = std::numeric_limits<float>::max();
    for (const Sdf& s : ps) best = std::min(best, s(p));
    return best;
  };
}

// Negating b swaps its inside and outside, so a point deep in both gets a positive value and is
// cut away.
Sdf Subtract(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Sdf Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Grow(Sdf a, float amount) {
  return [a = std::move(a), amount](Vec2 p) { return a(p) - amount; };
}

// Moves the sample point the opposite way instead of the shape; Rotate and Scale use the same
// idea.
Sdf Move(Sdf a, Vec2 delta) {
  return [a = std::move(a), delta](Vec2 p) { return a(p - delta); };
}

Sdf Rotate(Sdf a, Vec2 pivot, float angleRad) {
  return [a = std::move(a), pivot, angleRad](Vec2 p) { return a(pivot + Rotated(p - pivot, -angleRad)); };
}

// The factor must be above zero. A circle of radius 10 scaled by 2, seen 30 pixels from the pivot
// at its centre, is sampled at 15, giving 5 * 2 = 10.
Sdf Scale(Sdf a, Vec2 pivot, float factor) {
  return [a = std::move(a), pivot, factor](Vec2 p) { return a(pivot + (p - pivot) * (1.0f / factor)) * factor; };
}

}  // namespace assetgen::shape
