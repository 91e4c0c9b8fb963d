// One frame as a list of textured, vertex-coloured triangles in target pixels (origin top-left),
// batched by texture and clip rectangle. Engine render layer. The 3D pass appends first (sorted
// back to front), the interface after; a backend draws the commands in order and does nothing else.
// The scene is drawn at the rendering resolution; the commands from interfaceStart on are the
// interface, which a backend draws over the scene (scaled up to the screen) at the screen's own
// resolution, so its letters are as sharp at a fifth of the resolution as at full. Their
// positions are target pixels too: the backend scales them.
#pragma once
#include <cstdint>
#include <algorithm>
#include <optional>
#include <vector>
#include <glm/glm.hpp>
#include "engine/render/Texture.h"

namespace engine {

struct DrawVertex {
    glm::vec2 position;  // target pixels
    glm::vec4 color;     // 0..1, multiplied with the texel
    glm::vec2 uv;        // 0..1 across the texture
};

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ClipRect&) const = default;
};

struct DrawCommand {
    const Texture* texture = nullptr;  // null draws plain vertex colour
    std::optional<ClipRect> clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class DrawList {
public:
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;
    // The first command of the interface (commands.size() or more: the list is all scene).
    size_t interfaceStart = static_cast<size_t>(-1);

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        clipStack.clear();
        interfaceStart = static_cast<size_t>(-1);
    }
    // What is appended from now on is the interface.
    void BeginInterface() { interfaceStart = commands.size(); }
    bool hasInterface() const { return interfaceStart < commands.size(); }
    size_t sceneCommandCount() const { return std::min(interfaceStart, commands.size()); }

    // Appends triangles (indices relative to the given vertices) drawn with texture.
    void AddTriangles(const Texture* texture, const DrawVertex* verts, size_t vertCount, const uint32_t* idx,
                      size_t idxCount) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), verts, verts + vertCount);
        Batch(texture, idxCount);
        for (size_t i = 0; i < idxCount; ++i) indices.push_back(base + idx[i]);
    }

    // A rectangle with corners (x0,y0)-(x1,y1) and texture coordinates uv0-uv1.
    void AddQuad(const Texture* texture, glm::vec2 p0, glm::vec2 p1, glm::vec4 color, glm::vec2 uv0 = {0, 0},
                 glm::vec2 uv1 = {1, 1}) {
        DrawVertex v[4] = {{{p0.x, p0.y}, color, {uv0.x, uv0.y}},
                           {{p1.x, p0.y}, color, {uv1.x, uv0.y}},
                           {{p1.x, p1.y}, color, {uv1.x, uv1.y}},
                           {{p0.x, p1.y}, color, {uv0.x, uv1.y}}};
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        AddTriangles(texture, v, 4, idx, 6);
    }

    void PushClip(ClipRect r) {
        if (!clipStack.empty()) r = Intersect(clipStack.back(), r);
        clipStack.push_back(r);
    }
    void PopClip() {
        if (!clipStack.empty()) clipStack.pop_back();
    }

    size_t triangleCount() const { return indices.size() / 3; }

private:
    void Batch(const Texture* texture, size_t idxCount) {
        std::optional<ClipRect> clip;
        if (!clipStack.empty()) clip = clipStack.back();
        if (commands.empty() || commands.size() == interfaceStart || commands.back().texture != texture || commands.back().clip != clip)
            commands.push_back({texture, clip, static_cast<uint32_t>(indices.size()), 0});
        commands.back().indexCount += static_cast<uint32_t>(idxCount);
    }
    static ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    std::vector<ClipRect> clipStack;
};

}  // namespace engine
