// The engine service that knows every canvas: draws the root canvases into the frame's interface
// layer (RenderSystem order 100) and answers which graphic is under a screen point. Engine ui
// layer. Created by the first canvas (CanvasSystem::Get()).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

namespace engine {

class Canvas;
class Graphic;

class CanvasSystem : public Engine::ServiceBase {
public:
    static constexpr int kLayerOrder = 100;
    static constexpr int kBackdropLayerOrder = -100;  // backdrop canvases, below the scene
    static CanvasSystem& Get();

    // The font file of labels that name none (the app points it at the game's font).
    std::string defaultFont;

    void Register(const std::shared_ptr<Canvas>& canvas);
    // Active, enabled root canvases, lower sortingOrder first (equal orders by creation).
    std::vector<Canvas*> RootCanvases();
    // Only the backdrop canvases, or only the others.
    std::vector<Canvas*> RootCanvases(bool behindScene);
    void LayoutAll();
    // Lays out and draws every root canvas.
    void Draw(DrawList& out);
    void DrawBackdrops(DrawList& out);
    // The topmost hittable graphic under a screen point over all canvases (after LayoutAll).
    Graphic* Raycast(glm::vec2 screenPx);

private:
    std::vector<std::weak_ptr<Canvas>> canvases;
    int layerId = 0;
    int backdropLayerId = 0;
};

}  // namespace engine
