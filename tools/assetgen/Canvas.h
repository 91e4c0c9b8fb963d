// A floating-point RGBA picture that the placeholder art generator draws into, with antialiased
// filling of signed-distance shapes and soft shadows and glows.
// Content tool layer: plain C++ and SDL2_image for the PNG file; no engine code.
// Limits: shapes are given in pixel coordinates; a fill skips 8x8 tiles whose centre is farther
// outside than the tile's radius, so a shape's distance must never overstate the true distance.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Normalised(Vec2 a) {
  const float len = Length(a);
  return len > 0.0f ? a * (1.0f / len) : Vec2{};
}
// The vector turned a quarter to the left (counter-clockwise on screen, where y points down).
inline Vec2 Perp(Vec2 a) { return {a.y, -a.x}; }
inline Vec2 Rotated(Vec2 a, float angleRad) {
  const float c = std::cos(angleRad);
  const float s = std::sin(angleRad);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float e0, float e1, float v) {
  const float t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

constexpr float kPi = 3.14159265358979f;

// A colour with straight (not premultiplied) alpha, every channel 0..1.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

Rgba Hex(uint32_t rgb, float alpha = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighter(Rgba c, float t);  // towards white, alpha kept
Rgba Darker(Rgba c, float t);   // towards black, alpha kept
Rgba WithAlpha(Rgba c, float alpha);

// Signed distance in pixels: negative inside, positive outside.
using Sdf = std::function<float(Vec2)>;
// Colour of a point of a shape; d is the shape's distance there (<= 0 inside).
using Paint = std::function<Rgba(Vec2 p, float d)>;

Paint Solid(Rgba colour);
Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1);
Paint RadialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer);

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }

  Rgba Get(int x, int y) const;  // straight alpha
  void Set(int x, int y, Rgba colour);
  // Source-over blend of a colour with the given coverage (0..1).
  void Blend(int x, int y, Rgba colour, float coverage);

  // Antialiased fill of the inside of a shape over `feather` pixels of edge.
  void Fill(const Sdf& shape, const Paint& paint, float feather = 1.0f);
  void Fill(const Sdf& shape, Rgba colour, float feather = 1.0f);
  // A soft-edged fill, fading out over `blur` pixels on each side of the edge (shadows, glows).
  void FillSoft(const Sdf& shape, Rgba colour, float blur);

  // Source-over composite of another picture at an offset.
  void Draw(const Canvas& other, int offsetX, int offsetY, float opacity = 1.0f);
  // Every pixel's colour replaced by one colour, its alpha scaled by that colour's alpha.
  void Silhouette(Rgba colour);
  // Colour pulled towards its grey value by `amount` and multiplied by `brightness`.
  void Desaturate(float amount, float brightness);
  // A picture of another size, resampled with a box filter (down) or bilinear (up).
  Canvas Resized(int width, int height) const;

  // The part of the picture from (x, y), width x height pixels; outside it stays clear.
  Canvas Cropped(int x, int y, int width, int height) const;
  // The colour at a point in pixels (pixel centres at .5), blended from the four nearest pixels;
  // points past the edge take the edge's colour.
  Rgba Sample(float x, float y) const;

  // Writes an 8-bit PNG; RGB when keepAlpha is false. Returns an empty string or the error.
  std::string SavePng(const std::string& path, bool keepAlpha) const;
  // Reads a picture file (a PNG the content holds) into out. Returns an empty string or the error.
  static std::string LoadPng(const std::string& path, Canvas& out);

 private:
  int width_;
  int height_;
  std::vector<Rgba> pixels_;  // premultiplied alpha
};

}  // namespace assetgen
