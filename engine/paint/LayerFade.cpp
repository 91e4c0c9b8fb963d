#include "engine/paint/LayerFade.h"
#include <algorithm>
#include <cmath>
#include "engine/core/Time.h"

namespace engine {

void LayerFade::Update() {
    if (!surface || surface->height() <= 0 || passSeconds <= 0.0f || seconds <= 0.0f) return;
    if (!holding()) {
        rowsOwed = 0.0;
        return;
    }
    // Each row is visited once a pass, and lowered by the share of a full amount that a pass takes.
    const auto by = static_cast<uint8_t>(std::clamp(std::ceil(255.0f * passSeconds / seconds), 1.0f, 255.0f));
    rowsOwed += static_cast<double>(surface->height()) * Time::deltaTime() / passSeconds;
    int rows = static_cast<int>(rowsOwed);
    rowsOwed -= rows;
    rows = std::min(rows, surface->height());
    while (rows > 0) {
        const int band = std::min(rows, surface->height() - nextRow);
        surface->Fade(layer, by, nextRow, nextRow + band);
        nextRow = (nextRow + band) % surface->height();
        rows -= band;
    }
}

}  // namespace engine
