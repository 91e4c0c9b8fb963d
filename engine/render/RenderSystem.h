// Turns the scene into the frame's draw list. Engine render layer; an Engine service
// (RenderSystem::Get() creates it on first use). Order of a frame:
//   1. the main camera's background colour over the whole target
//   2. layers with order < 0 (backdrops)
//   3. every enabled MeshRenderer with a mesh on an active object: projected by Camera::main(),
//      lit per vertex by one directional light and ambient, back faces culled, clipped at the
//      near plane, all triangles sorted back to front
//   4. enabled SpriteRenderers on active objects: sortingOrder, then back to front
//   5. layers with order >= 0 in order (the interface canvas registers at 100); from
//      kInterfaceOrder on they are the interface (DrawList::interfaceStart), drawn by the backend
//      at the screen's own resolution
// Without a main camera, steps 1, 3 and 4 draw nothing.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

namespace engine {

class Camera;
class MeshRenderer;
class SpriteRenderer;

class RenderSystem : public Engine::ServiceBase {
public:
    static RenderSystem& Get();
    static constexpr int kInterfaceOrder = 100;

    // Direction the light travels, in world space (need not be unit length).
    glm::vec3 lightDirection{0.3f, -1.0f, 0.6f};
    glm::vec3 lightColor{0.75f};
    glm::vec3 ambientColor{0.45f};

    // Builds the frame into out (cleared first).
    void Build(DrawList& out);
    // Builds into the system's own list, kept between frames so its storage is reused.
    const DrawList& BuildFrame();
    const DrawList& lastFrame() const { return frame; }

    // Drawing callbacks above or below the scene; lower order first, equal orders in the order
    // they were added. Returns an id for RemoveLayer.
    int AddLayer(int order, std::function<void(DrawList&)> draw);
    void RemoveLayer(int id);

    // Registration, done by the components themselves when attached.
    void Register(const std::shared_ptr<Camera>& camera);
    void Register(const std::shared_ptr<MeshRenderer>& renderer);
    void Register(const std::shared_ptr<SpriteRenderer>& renderer);
    // Live cameras in attach order.
    std::vector<Camera*> Cameras();

    struct Stats {
        size_t meshTriangles = 0;   // triangles drawn by the 3D pass (overlays included)
        size_t culledTriangles = 0;
        size_t sprites = 0;
    };
    const Stats& stats() const { return lastStats; }

    // The scene's sprites as the last frame drew them, in draw order: corners top-left, top-right,
    // bottom-right, bottom-left of the picture in target pixels, with their uvs. The layout check
    // reads them to find a picture of the scene lying under the interface.
    struct DrawnSprite {
        const SpriteRenderer* renderer;
        const Texture* texture;
        DrawVertex corners[4];
    };
    const std::vector<DrawnSprite>& drawnSprites() const { return drawnSpriteList; }

private:
    struct Layer {
        int id;
        int order;
        std::function<void(DrawList&)> draw;
    };
    struct SortedTriangle {
        float depth;
        uint32_t firstVertex;  // three vertices in scratch
        uint32_t renderer;     // index into drawnRenderers
    };
    struct SpriteQuad {
        int order;
        float depth;
        size_t index;
        const Texture* texture;
        DrawVertex v[4];
        const SpriteRenderer* renderer;
    };
    void DrawMeshes(DrawList& out, const Camera& camera);
    void DrawSprites(DrawList& out, const Camera& camera);
    void RunLayers(DrawList& out, bool below);

    std::vector<std::weak_ptr<Camera>> cameras;
    std::vector<std::weak_ptr<MeshRenderer>> meshRenderers;
    std::vector<std::weak_ptr<SpriteRenderer>> spriteRenderers;
    std::vector<Layer> layers;
    int nextLayerId = 1;
    DrawList frame;
    Stats lastStats;
    // Scratch kept between frames.
    std::vector<DrawVertex> scratch;
    std::vector<SortedTriangle> sorted;
    std::vector<const MeshRenderer*> drawnRenderers;
    std::vector<glm::vec4> viewPositions;
    std::vector<DrawVertex> projected;
    std::vector<SpriteQuad> spriteQuads;
    std::vector<DrawnSprite> drawnSpriteList;
    std::vector<int> layerIds;
};

}  // namespace engine
