// Small builders shared by the interface tests: an engine with a canvas, rectangles with images,
// and a finger that presses, moves and releases in rendering pixels.
#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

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
};

}  // namespace uitest
