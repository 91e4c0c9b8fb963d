// Seeded random numbers and smooth value noise for the placeholder art and sounds.
// Content tool layer. Everything is integer-hash based with fixed seeds, so every run on every
// machine draws the same pictures and sounds (no std:: distributions, whose results vary).
#pragma once

#include <cstdint>

namespace assetgen {

// SplitMix64: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Uniform(float lo, float hi);  // [lo, hi)
  int Range(int lo, int hiExclusive);
  float Signed() { return Uniform(-1.0f, 1.0f); }

 private:
  uint64_t state_;
};

uint32_t Hash(int x, int y, uint32_t seed);
float Hash01(int x, int y, uint32_t seed);  // [0, 1)
// Smooth value noise in [0, 1]; one lattice cell per unit.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves of value noise, normalised to [0, 1].
float Fbm(float x, float y, int octaves, uint32_t seed, float gain = 0.5f);

// The same in three dimensions, for textures evaluated at points of a model's surface so that
// neighbouring faces of different texture islands still match.
float Hash01(int x, int y, int z, uint32_t seed);
float ValueNoise(float x, float y, float z, uint32_t seed);
float Fbm(float x, float y, float z, int octaves, uint32_t seed, float gain = 0.5f);

}  // namespace assetgen
