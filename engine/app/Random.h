// The one seedable random source of the game, so a scripted run repeats exactly. Engine app layer.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 12345u) : generator(seed) {}
    void Seed(uint32_t seed) { generator.seed(seed); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float value();  // [0, 1]

private:
    std::mt19937 generator;
};

struct Random {
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
};

}  // namespace engine
