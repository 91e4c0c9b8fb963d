/*
 * Moves a ratio back and forth between two bounds and writes it to the object's scale; at the
 * default values each way takes 0.25 / 0.5 = 0.5 seconds.
 */
#include "game/ui/PulsateGameObj.h"
#include <algorithm>
#include "engine/core/Time.h"

namespace {
float MoveTowards(float current, float target, float maxDelta) {
    if (current < target) return std::min(current + maxDelta, target);
    return std::max(current - maxDelta, target);
}
}  // namespace

void PulsateGameObj::Update() {
    float r = currentRatio;
    const float d = engine::Time::deltaTime() * approachSpeed;
    // The direction changes only at a bound and holds in between, so just one of the two moves
    // below runs in a frame.
    if (r >= growthBound) {
        grow = true;
    } else if (r <= shrinkBound) {
        grow = false;
    }
    if (r <= growthBound && !grow) {
        r = MoveTowards(r, growthBound, d);
        if (gameObj) gameObj->transform()->localScale = glm::vec3(r);
    }
    if (r >= shrinkBound && grow) {
        r = MoveTowards(r, shrinkBound, d);
        if (gameObj) gameObj->transform()->localScale = glm::vec3(r);
    }
    currentRatio = r;
}
