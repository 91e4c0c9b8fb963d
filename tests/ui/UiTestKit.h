// Small builders shared by the interface tests: an engine with a canvas, rectangles with images,
// and a finger that presses, moves and releases in rendering pixels.
#pragma once
#include <cmath>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressGuard.h"

namespace uitest {

struct UiFixture {
    engine::Engine engine;
    engine::Canvas* canvas = nullptr;

    explicit UiFixture(int w = 1080, int h = 1920) {
        SetRender(w, h);
        canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    }
    void SetRender(int w, int h) {
        engine.screen.renderWidth = w;
        engine.screen.renderHeight = h;
    }
    // An image rectangle centred at a canvas point (anchors in the parent's middle).
    engine::Image* Box(const std::string& name, glm::vec2 centre, glm::vec2 size, engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : canvas->transform());
        auto* img = go->AddComponent<engine::Image>();
        auto* rt = img->rectTransform();
        rt->sizeDelta = size;
        rt->anchoredPosition = parent ? centre : centre - glm::vec2(540.0f, 960.0f);
        return img;
    }
    void Frame() { engine.Step(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Past the controls' first moment on screen, when a press starts to count.
    void Settle() { Frames(static_cast<int>(std::ceil(engine::PressGuard::kSeconds * 60.0))); }
    // Canvas point -> rendering pixels.
    glm::vec2 Px(glm::vec2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }
    void Press(glm::vec2 canvasPoint) {
        engine.input.PushDown(0, Px(canvasPoint));
        Frame();
    }
    void MoveTo(glm::vec2 canvasPoint) {
        engine.input.PushMove(0, Px(canvasPoint));
        Frame();
    }
    void Release(glm::vec2 canvasPoint) {
        engine.input.PushUp(0, Px(canvasPoint));
        Frame();
    }
    // The finger down at the first point, through the others and up at the last, all of it
    // delivered within one frame (a flick, or a frame that took long).
    void Flick(const std::vector<glm::vec2>& path) {
        engine.input.PushDown(0, Px(path.front()));
        for (size_t i = 1; i < path.size(); ++i) engine.input.PushMove(0, Px(path[i]));
        engine.input.PushUp(0, Px(path.back()));
        Frame();
    }
};

}  // namespace uitest
