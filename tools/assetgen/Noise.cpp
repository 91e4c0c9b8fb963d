// Seeded random numbers and value noise for the generator. Content tool layer.
#include "tools/assetgen/Noise.h"

#include <cmath>

namespace assetgen {

// Supplies repeatable randomness in two ways. Rng walks through a sequence, so its results depend
// on the order and number of calls, while the hash functions give the same value for the same
// coordinates and seed whenever they are asked. Fbm sums layers of ValueNoise, which blends Hash01
// values at the surrounding lattice points. Changing a constant here changes whatever is drawn
// from it.
uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

float Rng::Uniform(float lo, float hi) {
  // The top 24 bits fit a float exactly, so unit is at most (2^24 - 1) / 2^24 and cannot round up
  // to 1.
  const float unit = static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
  return lo + (hi - lo) * unit;
}

int Rng::Range(int lo, int hiExclusive) {
  // An empty or reversed range returns lo without drawing a number, which also keeps the remainder
  // below from dividing by zero.
  if (hiExclusive <= lo) return lo;
  const uint64_t span = static_cast<uint64_t>(hiExclusive - lo);
  return lo + static_cast<int>(Next() % span);
}

uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x27D4EB2Du;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  // Rotating between the two coordinates makes their order matter, so (x, y) and (y, x) do not
  // simply mirror each other.
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float Hash01(int x, int y, uint32_t seed) {
  return static_cast<float>(Hash(x, y, seed) >> 8) / static_cast<float>(1u << 24);
}

float ValueNoise(float x, float y, uint32_t seed) {
  // Rounding down rather than towards zero keeps cells even for negative input: x = -0.25 gives
  // cell -1 and tx = 0.75.
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  float tx = x - fx;
  float ty = y - fy;
  // This curve is flat at 0 and 1, so neighbouring cells join without a crease; 0.25 becomes about
  // 0.10 and 0.5 stays 0.5.
  tx = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
  ty = ty * ty * ty * (ty * (ty * 6.0f - 15.0f) + 10.0f);
  const float a = Hash01(ix, iy, seed);
  const float b = Hash01(ix + 1, iy, seed);
  const float c = Hash01(ix, iy + 1, seed);
  const float d = Hash01(ix + 1, iy + 1, seed);
  const float top = a + (b - a) * tx;
  const float bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed, float gain) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<uint32_t>(i) * 1013u) * amplitude;
    norm += amplitude;
    amplitude *= gain;
    // The rotation between octaves hides the lattice's straight lines.
    const float nx = x * 1.6f - y * 1.2f;
    const float ny = x * 1.2f + y * 1.6f;
    x = nx + 17.3f;
    y = ny + 9.1f;
  }
  // Dividing by the summed amplitudes keeps the range; octaves must be at least 1, or this is 0 /
  // 0.
  return sum / norm;
}

float Hash01(int x, int y, int z, uint32_t seed) {
  // Folds y and z into one integer under a changed seed, then reuses the two-dimensional hash.
  return Hash01(x, static_cast<int>(Hash(y, z, seed ^ 0x5BD1E995u)), seed);
}

namespace {
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
}  // namespace

float ValueNoise(float x, float y, float z, uint32_t seed) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const float fz = std::floor(z);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const int iz = static_cast<int>(fz);
  const float tx = Fade(x - fx);
  const float ty = Fade(y - fy);
  const float tz = Fade(z - fz);
  float layer[2];
  for (int k = 0; k < 2; ++k) {
    // Each pass blends one z layer of the cell; tz then mixes the two.
    const float a = Hash01(ix, iy, iz + k, seed);
    const float b = Hash01(ix + 1, iy, iz + k, seed);
    const float c = Hash01(ix, iy + 1, iz + k, seed);
    const float d = Hash01(ix + 1, iy + 1, iz + k, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    layer[k] = top + (bottom - top) * ty;
  }
  return layer[0] + (layer[1] - layer[0]) * tz;
}

float Fbm(float x, float y, float z, int octaves, uint32_t seed, float gain) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, z, seed + static_cast<uint32_t>(i) * 1013u) * amplitude;
    norm += amplitude;
    amplitude *= gain;
    const float nx = x * 1.6f - y * 1.2f;
    const float ny = x * 1.2f + y * 1.6f + z * 0.3f;
    const float nz = z * 2.0f - x * 0.2f;
    x = nx + 17.3f;
    y = ny + 9.1f;
    z = nz + 3.7f;
  }
  return sum / norm;
}

}  // namespace assetgen
