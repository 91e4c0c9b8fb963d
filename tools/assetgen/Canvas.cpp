// The generator's picture: premultiplied float pixels, shape filling, compositing and PNG output.
// Content tool layer; the only SDL use is the surface handed to IMG_SavePNG.
#include "tools/assetgen/Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace assetgen {

namespace {

// Side of the square blocks that both fills test once before visiting pixels. kTileReach depends
// on it: a corner pixel centre lies 3.5 px off on each axis, about 4.95 px away, so a bigger tile
// needs a bigger reach or parts of shapes would go missing.
constexpr int kTile = 8;
// Farthest pixel centre of a tile from the tile's centre, plus a little slack.
constexpr float kTileReach = 5.0f;

// Clamping comes first so that a value outside 0..1 cannot wrap round in the cast; 0.5 gives
// 127.5, which rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

// Takes 0xRRGGBB and ignores the top byte. 0xC8283C gives 200, 40 and 60 over 255, about 0.78,
// 0.16 and 0.24.
Rgba Hex(uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Treats the four numbers alike, so it works on straight colours (the gradients) and on
// premultiplied pixels (Resized, Sample), as long as both inputs are of the same kind. t is not
// clamped here.
Rgba Mix(Rgba a, Rgba b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Rgba Lighter(Rgba c, float t) { return {Lerp(c.r, 1.0f, t), Lerp(c.g, 1.0f, t), Lerp(c.b, 1.0f, t), c.a}; }

// t is the share taken away: 0.35 leaves 65% of each colour channel.
Rgba Darker(Rgba c, float t) { return {c.r * (1.0f - t), c.g * (1.0f - t), c.b * (1.0f - t), c.a}; }

Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// The colour is captured by value, so the paint can outlive the caller's variable.
Paint Solid(Rgba colour) {
  return [colour](Vec2, float) { return colour; };
}

// Above y0 the colour stays at top and below y1 at bottom. The two must differ, since their
// difference is the divisor.
Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1) {
  return [=](Vec2 p, float) { return Mix(top, bottom, Clamp01((p.y - y0) / (y1 - y0))); };
}

Paint RadialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer) {
  return [=](Vec2 p, float) { return Mix(inner, outer, Clamp01(Length(p - centre) / radius)); };
}

// Sizes below 1 are raised to 1, so a canvas has at least one pixel and the edge clamps in Sample
// and Resized have a valid range. The straight fill colour is premultiplied here to match the
// stored pixels.
Canvas::Canvas(int width, int height, Rgba fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_),
              Rgba{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a}) {}

// Divides the alpha back out. Points outside and fully clear pixels both return clear, which also
// keeps the division away from zero.
Rgba Canvas::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const Rgba& p = pixels_[static_cast<size_t>(y) * width_ + x];
  if (p.a <= 0.0f) return {};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Replaces the pixel rather than blending over it. Alpha is clamped, but the colour channels are
// not until ToByte; points outside are ignored.
void Canvas::Set(int x, int y, Rgba c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = Clamp01(c.a);
  pixels_[static_cast<size_t>(y) * width_ + x] = {c.r * a, c.g * a, c.b * a, a};
}

// Alpha and coverage multiply into one weight. Opaque red at coverage 0.5 over opaque white keeps
// half of the white and gives (1, 0.5, 0.5) with alpha 1. Points outside are dropped, so callers
// may draw past the edges.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = Clamp01(c.a) * Clamp01(coverage);
  if (a <= 0.0f) return;
  Rgba& d = pixels_[static_cast<size_t>(y) * width_ + x];
  const float keep = 1.0f - a;
  d.r = c.r * a + d.r * keep;
  d.g = c.g * a + d.g * keep;
  d.b = c.b * a + d.b * keep;
  d.a = a + d.a * keep;
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, float feather) {
  // The feather is a divisor below, so zero or a negative value becomes a nearly hard edge.
  feather = std::max(feather, 0.01f);
  for (int ty = 0; ty < height_; ty += kTile) {
    for (int tx = 0; tx < width_; tx += kTile) {
      const Vec2 centre{static_cast<float>(tx) + kTile * 0.5f, static_cast<float>(ty) + kTile * 0.5f};
      // One distance test can rule out 64 pixels. With a feather of 1, a tile is skipped once its
      // centre lies more than 6 px outside the shape.
      if (shape(centre) > kTileReach + feather) continue;
      const int yEnd = std::min(ty + kTile, height_);
      const int xEnd = std::min(tx + kTile, width_);
      for (int y = ty; y < yEnd; ++y) {
        for (int x = tx; x < xEnd; ++x) {
          const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          const float d = shape(p);
          // The ramp is centred on the outline. With a feather of 1, distance -0.5 gives full
          // coverage, 0 gives half and 0.5 gives none.
          const float coverage = Clamp01(0.5f - d / feather);
          if (coverage <= 0.0f) continue;
          Blend(x, y, paint(p, d), coverage);
        }
      }
    }
  }
}

void Canvas::Fill(const Sdf& shape, Rgba colour, float feather) { Fill(shape, Solid(colour), feather); }

// Works through tiles like Fill, but with one colour and a ramp twice as wide as blur. The floor
// of 0.5 keeps the SmoothStep range from being empty.
void Canvas::FillSoft(const Sdf& shape, Rgba colour, float blur) {
  blur = std::max(blur, 0.5f);
  for (int ty = 0; ty < height_; ty += kTile) {
    for (int tx = 0; tx < width_; tx += kTile) {
      const Vec2 centre{static_cast<float>(tx) + kTile * 0.5f, static_cast<float>(ty) + kTile * 0.5f};
      if (shape(centre) > kTileReach + blur) continue;
      const int yEnd = std::min(ty + kTile, height_);
      const int xEnd = std::min(tx + kTile, width_);
      for (int y = ty; y < yEnd; ++y) {
        for (int x = tx; x < xEnd; ++x) {
          const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
          // Half coverage falls on the outline. With a blur of 10, a point 5 px outside gives t =
          // 0.75, a step of about 0.84 and a coverage of about 0.16.
          const float coverage = 1.0f - SmoothStep(-blur, blur, shape(p));
          if (coverage > 0.0f) Blend(x, y, colour, coverage);
        }
      }
    }
  }
}

// Get hands over straight colour because Blend multiplies by alpha itself; passing stored pixels
// would apply alpha twice and darken soft edges. Parts that land outside are dropped by Blend.
void Canvas::Draw(const Canvas& other, int offsetX, int offsetY, float opacity) {
  for (int y = 0; y < other.height_; ++y) {
    for (int x = 0; x < other.width_; ++x) {
      const Rgba c = other.Get(x, y);
      if (c.a > 0.0f) Blend(x + offsetX, y + offsetY, c, opacity);
    }
  }
}

// The old alpha survives as the shape: a pixel at 0.5 under a colour with alpha 0.75 ends at
// 0.375.
void Canvas::Silhouette(Rgba colour) {
  for (Rgba& p : pixels_) {
    const float a = p.a * colour.a;
    p = {colour.r * a, colour.g * a, colour.b * a, a};
  }
}

// The grey is a weighted sum, so it can be taken from premultiplied channels directly and stays in
// step with alpha, which is left alone.
void Canvas::Desaturate(float amount, float brightness) {
  for (Rgba& p : pixels_) {
    const float grey = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
    p.r = Lerp(p.r, grey, amount) * brightness;
    p.g = Lerp(p.g, grey, amount) * brightness;
    p.b = Lerp(p.b, grey, amount) * brightness;
  }
}

Canvas Canvas::Resized(int width, int height) const {
  Canvas out(width, height);
  // The scales use the size out really has, since the constructor may have raised the one asked
  // for.
  const float sx = static_cast<float>(width_) / static_cast<float>(out.width_);
  const float sy = static_cast<float>(height_) / static_cast<float>(out.height_);
  for (int y = 0; y < out.height_; ++y) {
    for (int x = 0; x < out.width_; ++x) {
      Rgba sum;
      // Both axes must shrink or stay equal for the box average; if either grows, the whole
      // picture goes through the bilinear branch.
      if (sx >= 1.0f && sy >= 1.0f) {
        // Shrinking: average every source pixel whose centre falls in the target pixel.
        const int x0 = static_cast<int>(x * sx);
        // At least one source column is taken. From 256 to 176 the scale is about 1.45, so target
        // column 1 reads source column 1 and target column 2 averages columns 2 and 3.
        const int x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
        const int y0 = static_cast<int>(y * sy);
        const int y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
        int count = 0;
        for (int yy = y0; yy < std::min(y1, height_); ++yy) {
          for (int xx = x0; xx < std::min(x1, width_); ++xx) {
            const Rgba& p = pixels_[static_cast<size_t>(yy) * width_ + xx];
            sum.r += p.r;
            sum.g += p.g;
            sum.b += p.b;
            sum.a += p.a;
            ++count;
          }
        }
        if (count > 0) {
          const float inv = 1.0f / static_cast<float>(count);
          sum = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
        }
      } else {
        // Aligns pixel centres rather than corners. Doubling a picture gives a scale of 0.5, so
        // target column 1 reads position 0.25; column 0 would read -0.25 and is clamped to the
        // edge.
        const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, static_cast<float>(width_ - 1));
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, static_cast<float>(height_ - 1));
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const int jx = std::min(ix + 1, width_ - 1);
        const int jy = std::min(iy + 1, height_ - 1);
        const float tx = fx - static_cast<float>(ix);
        const float ty = fy - static_cast<float>(iy);
        auto at = [this](int px, int py) { return pixels_[static_cast<size_t>(py) * width_ + px]; };
        // Blending premultiplied pixels keeps the colour of clear neighbours from leaking into
        // edges.
        sum = Mix(Mix(at(ix, iy), at(jx, iy), tx), Mix(at(ix, jy), at(jx, jy), tx), ty);
      }
      out.pixels_[static_cast<size_t>(y) * out.width_ + x] = sum;
    }
  }
  return out;
}

// Copies stored pixels as they are, with no division or rounding. The corner may be negative or
// the area larger than the source.
Canvas Canvas::Cropped(int x, int y, int width, int height) const {
  Canvas out(width, height);
  for (int yy = 0; yy < out.height_; ++yy) {
    for (int xx = 0; xx < out.width_; ++xx) {
      const int sx = x + xx;
      const int sy = y + yy;
      if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
      out.pixels_[static_cast<size_t>(yy) * out.width_ + xx] = pixels_[static_cast<size_t>(sy) * width_ + sx];
    }
  }
  return out;
}

// Blends while premultiplied and divides by alpha only at the end, so a clear neighbour lowers
// alpha without darkening the colour.
Rgba Canvas::Sample(float x, float y) const {
  const float fx = std::clamp(x - 0.5f, 0.0f, static_cast<float>(width_ - 1));
  const float fy = std::clamp(y - 0.5f, 0.0f, static_cast<float>(height_ - 1));
  const int x0 = static_cast<int>(fx);
  const int y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, width_ - 1);
  const int y1 = std::min(y0 + 1, height_ - 1);
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  const auto at = [&](int px, int py) { return pixels_[static_cast<size_t>(py) * width_ + px]; };
  const Rgba top = Mix(at(x0, y0), at(x1, y0), tx);
  const Rgba bottom = Mix(at(x0, y1), at(x1, y1), tx);
  const Rgba p = Mix(top, bottom, ty);
  if (p.a <= 0.0f) return {};
  return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// On either error out keeps its old picture; on success it is replaced, size included.
std::string Canvas::LoadPng(const std::string& path, Canvas& out) {
  SDL_Surface* read = IMG_Load(path.c_str());
  if (read == nullptr) return std::string("cannot read ") + path + ": " + IMG_GetError();
  // One fixed byte order, R, G, B, A, lets the loop below read any source format the same way.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(read);
  if (rgba == nullptr) return std::string("cannot convert ") + path + ": " + SDL_GetError();
  out = Canvas(rgba->w, rgba->h);
  const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are stepped by pitch, since a surface row may be padded beyond its pixels.
    const uint8_t* row = bytes + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) {
      const uint8_t* px = row + static_cast<size_t>(x) * 4;
      out.Set(x, y, {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f});
    }
  }
  SDL_FreeSurface(rgba);
  return {};
}

std::string Canvas::SavePng(const std::string& path, bool keepAlpha) const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, keepAlpha ? 32 : 24,
                                                        keepAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  if (surface == nullptr) return std::string("cannot create a picture surface: ") + SDL_GetError();
  auto* bytes = static_cast<uint8_t*>(surface->pixels);
  const int channels = keepAlpha ? 4 : 3;
  for (int y = 0; y < height_; ++y) {
    uint8_t* row = bytes + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
    for (int x = 0; x < width_; ++x) {
      // PNG stores straight alpha, so the pixel is read through Get rather than from the
      // premultiplied store.
      Rgba c = Get(x, y);
      uint8_t* px = row + static_cast<size_t>(x) * channels;
      if (!keepAlpha) {
        // Opaque pictures are flattened onto black, which their authored background always covers.
        c = {c.r * c.a, c.g * c.a, c.b * c.a, 1.0f};
      }
      const uint8_t alpha = ToByte(c.a);
      // Fully clear pixels carry no colour, which keeps the file small.
      px[0] = alpha == 0 ? 0 : ToByte(c.r);
      px[1] = alpha == 0 ? 0 : ToByte(c.g);
      px[2] = alpha == 0 ? 0 : ToByte(c.b);
      if (keepAlpha) px[3] = alpha;
    }
  }
  // The surface is freed before the result is checked, so both outcomes release it.
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) return std::string("cannot write PNG: ") + IMG_GetError();
  return {};
}

}  // namespace assetgen
