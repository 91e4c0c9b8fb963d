#include "game/ui/ColorPulse.h"
#include <algorithm>
#include <utility>
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void ColorPulse::OnEnable() {
    text = GetComponent<engine::Text>();
    if (!text || colors.size() < 2) {
        engine::Debug::LogError("ColorPulse:: needs a text label on '" + gameObject()->name + "' and two colours");
        return;
    }
    StartCoroutine(ColorChangeCo(0, 1));
}

engine::Routine ColorPulse::ColorChangeCo(int from, int to) {
    // One routine for the pulse's whole life: each change ends where the next one, back, begins.
    for (;; std::swap(from, to)) {
        timer = 0.0f;
        if (transitionTime <= 0.0f) {
            // No time to blend in: jump, but still one change a frame, never a loop without a wait.
            text->color = colors[static_cast<size_t>(to)];
            co_await engine::NextFrame();
        }
        while (timer < transitionTime) {
            timer += engine::Time::deltaTime();
            const float t = std::min(timer / transitionTime, 1.0f);
            text->color = glm::mix(colors[static_cast<size_t>(from)], colors[static_cast<size_t>(to)], t);
            co_await engine::NextFrame();
        }
    }
}
