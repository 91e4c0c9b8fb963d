/*
 * Draws integers and floats from one seeded generator; the static Random calls forward to the
 * current engine's source and share its sequence, so a replay needs the same draws in the same
 * order.
 */
#include "engine/app/Random.h"
#include "engine/core/Engine.h"

namespace engine {

int RandomSource::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing, so it does not advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Written out rather than with std::uniform_int_distribution, whose results differ
    // between standard libraries: a recorded run must replay the same everywhere.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Scales a 32-bit draw to the span: Range(1, 7) has span 6, and a draw of 3000000000 gives
    // 18000000000 >> 32 = 4, so the result is 5.
    uint64_t draw = (static_cast<uint64_t>(generator()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(draw));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float RandomSource::value() {
    return static_cast<float>(static_cast<double>(generator()) / 4294967295.0);
}

void Random::InitState(uint32_t seed) { Engine::Current().random.Seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) { return Engine::Current().random.Range(minInclusive, maxExclusive); }
float Random::Range(float minInclusive, float maxInclusive) {
    return Engine::Current().random.Range(minInclusive, maxInclusive);
}
float Random::value() { return Engine::Current().random.value(); }

}  // namespace engine
