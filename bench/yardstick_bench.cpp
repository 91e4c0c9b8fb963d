// The machine's yardstick: one plain blending pass over 1024 x 1024 texels of one byte each (a
// mask layer's amounts laid over another's by a third, as paint is laid), the same fixed work on
// every run. Run on the same core beside another benchmark, it turns that one's time into a ratio
// that holds on a slower or busier machine: the swipe frames are judged as so many of these.
#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

void BM_YardstickBlendPass1024(benchmark::State& state) {
    constexpr size_t kBytes = size_t(1024) * 1024;
    std::vector<uint8_t> below(kBytes), over(kBytes), amount(kBytes), out(kBytes);
    for (size_t i = 0; i < kBytes; ++i) {
        below[i] = static_cast<uint8_t>(i * 5 >> 3);
        over[i] = static_cast<uint8_t>(i * 7 + 90);
        amount[i] = static_cast<uint8_t>(i * 13 >> 2);
    }
    for (auto _ : state) {
        // x / 255 rounded, exactly, for x up to 255 * 255 (as the paint layers' blend does it).
        for (size_t i = 0; i < kBytes; ++i) {
            const uint16_t t = amount[i];
            const auto x = static_cast<uint16_t>(below[i] * (255 - t) + over[i] * t + 128);
            out[i] = static_cast<uint8_t>((x + (x >> 8)) >> 8);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_YardstickBlendPass1024)->Unit(benchmark::kMicrosecond);

}  // namespace
