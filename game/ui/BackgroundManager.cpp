#include "game/ui/BackgroundManager.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"

void BackgroundManager::OnEnable() {
    if (bgSps.empty() || bg2Sps.size() < bgSps.size()) {
        // An authoring slip must not index past a list: say what is wrong and keep the pictures.
        engine::Debug::LogError("BackgroundManager:: bgSps must not be empty and bg2Sps needs as many entries (" +
                                std::to_string(bgSps.size()) + " and " + std::to_string(bg2Sps.size()) + ")");
        return;
    }
    const int i = engine::Random::Range(0, static_cast<int>(bgSps.size()));
    if (bg) bg->sprite = bgSps[static_cast<size_t>(i)];
    if (bg2) bg2->sprite = bg2Sps[static_cast<size_t>(i)];
}
