// The frame clock. Engine core layer. Scaled time drives routines and game flow; unscaled time
// is real time (the headless backend steps it in fixed frames too, so runs repeat exactly).
#pragma once
#include <cstdint>

namespace engine {

struct TimeState {
    double time = 0.0;           // scaled seconds since start, as of this frame
    double unscaledTime = 0.0;   // real seconds since start, as of this frame
    float deltaTime = 0.0f;      // this frame's scaled duration
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    uint64_t frameCount = 0;     // frames begun so far; the first frame is 1
};

struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
};

}  // namespace engine
