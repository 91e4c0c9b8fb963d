/*
 * Builds a frame by projecting the scene on the CPU into 2D triangles, whose order in the draw
 * list decides what covers what. Components register themselves as weak references, and each pass
 * drops the expired ones before it walks its list. Build clears the output and the statistics,
 * then runs the backdrop layers, the meshes, the sprites and the remaining layers in that order.
 * The mesh and sprite passes share one pattern: transform to camera space, project to target
 * pixels, collect into scratch vectors kept between frames, sort, emit. Those vectors belong to
 * the system, so their contents hold only until the next build.
 */
#include "engine/render/RenderSystem.h"
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// Drops entries whose component has been freed; nothing here unregisters one by hand. remove_if
// keeps the survivors in registration order, which later settles ties in the drawing order.
template <class T>
void Compact(std::vector<std::weak_ptr<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const std::weak_ptr<T>& w) { return w.expired(); }),
               list.end());
}

// A component the frame should draw: alive, switched on, on an active object.
template <class T>
T* Drawable(const std::weak_ptr<T>& weak) {
    auto p = weak.lock();
    if (!p || p->IsDestroyed() || !p->enabled || !p->gameObject() || !p->gameObject()->activeInHierarchy())
        return nullptr;
    return p.get();  // still owned by its object for the rest of the frame
}

// A corner on its way to the screen: camera-space position plus what it carries.
struct Corner {
    glm::vec3 view;
    glm::vec4 color;
    glm::vec2 uv;
};

// Blends in camera space, before the divide by depth, so colour and uv stay true to the place on
// the edge where the cut falls.
Corner Lerp(const Corner& a, const Corner& b, float t) {
    return {a.view + (b.view - a.view) * t, a.color + (b.color - a.color) * t, a.uv + (b.uv - a.uv) * t};
}

// Cuts a triangle at the near plane; returns how many corners remain (0, 3 or 4).
int ClipNear(const Corner in[3], float nearZ, Corner out[4]) {
    // Walks the edges in order, so the winding survives the cut. One corner in front leaves a
    // triangle, two leave a quad, which is why out needs room for four.
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % 3];
        bool aIn = a.view.z >= nearZ, bIn = b.view.z >= nearZ;
        if (aIn) out[n++] = a;
        // The edge crosses the plane, so the two depths differ and the divisor is never zero. With
        // nearZ 0.5, a at 0.25 and b at 1.25, t is 0.25 / 1.0 = 0.25.
        if (aIn != bIn) out[n++] = Lerp(a, b, (nearZ - a.view.z) / (b.view.z - a.view.z));
    }
    return n;
}

}  // namespace

// Looks the service up in the current engine on each call, so every engine has a renderer of its
// own rather than one for the whole process.
RenderSystem& RenderSystem::Get() {
    Engine& engine = Engine::Current();
    if (auto* existing = engine.Service<RenderSystem>()) return *existing;
    return *engine.AddService(std::make_unique<RenderSystem>());
}

// The lists hold weak pointers, so registering keeps nothing alive. Duplicates are not looked for:
// a renderer registered twice would be drawn twice.
void RenderSystem::Register(const std::shared_ptr<Camera>& camera) { cameras.push_back(camera); }
void RenderSystem::Register(const std::shared_ptr<MeshRenderer>& renderer) { meshRenderers.push_back(renderer); }
void RenderSystem::Register(const std::shared_ptr<SpriteRenderer>& renderer) { spriteRenderers.push_back(renderer); }

// Unlike Drawable, this does not ask whether a camera is enabled or its object active. The
// pointers returned own nothing, so use them at once rather than storing them.
std::vector<Camera*> RenderSystem::Cameras() {
    Compact(cameras);
    std::vector<Camera*> live;
    for (auto& w : cameras)
        if (auto c = w.lock(); c && !c->IsDestroyed() && c->gameObject()) live.push_back(c.get());
    return live;
}

int RenderSystem::AddLayer(int order, std::function<void(DrawList&)> draw) {
    int id = nextLayerId++;
    // upper_bound lands after the layers of equal order, which keeps them in the order they were
    // added: a new 0 among -1, 0, 100 goes between 0 and 100. The list must stay sorted for this
    // search to work.
    auto at = std::upper_bound(layers.begin(), layers.end(), order, [](int o, const Layer& l) { return o < l.order; });
    layers.insert(at, Layer{id, order, std::move(draw)});
    return id;
}

void RenderSystem::RemoveLayer(int id) {
    layers.erase(std::remove_if(layers.begin(), layers.end(), [id](const Layer& l) { return l.id == id; }),
                 layers.end());
}

void RenderSystem::RunLayers(DrawList& out, bool below) {
    // A layer may add or remove layers while it draws; walk by id so that stays safe.
    std::vector<int>& ids = layerIds;
    // The ids are a snapshot: a layer added to this same half while it draws first runs in the
    // next frame, and one removed before its turn is skipped by the lookup below.
    ids.clear();
    for (const Layer& l : layers)
        if ((l.order < 0) == below) ids.push_back(l.id);
    for (int id : ids) {
        auto it = std::find_if(layers.begin(), layers.end(), [id](const Layer& l) { return l.id == id; });
        if (it == layers.end() || !it->draw) continue;
        // Marks the start of the interface once per list, at the first layer that reaches
        // kInterfaceOrder; later layers find the mark already set.
        if (!below && it->order >= kInterfaceOrder && out.interfaceStart == static_cast<size_t>(-1))
            out.BeginInterface();
        auto draw = it->draw;  // the callback may remove its own layer
        draw(out);
    }
}

const DrawList& RenderSystem::BuildFrame() {
    Build(frame);
    return frame;
}

void RenderSystem::Build(DrawList& out) {
    out.Clear();
    lastStats = {};
    Camera* camera = Camera::main();
    if (camera) {
        glm::vec2 size = camera->pixelSize();
        out.AddQuad(nullptr, {0.0f, 0.0f}, size, camera->backgroundColor);
    }
    // Cleared here as well as in DrawSprites, because without a main camera that pass does not run
    // and the last frame's sprites would linger.
    drawnSpriteList.clear();
    RunLayers(out, true);
    if (camera) {
        DrawMeshes(out, *camera);
        DrawSprites(out, *camera);
    }
    RunLayers(out, false);
}

void RenderSystem::DrawMeshes(DrawList& out, const Camera& camera) {
    const glm::vec2 size = camera.pixelSize();
    const float tanHalf = camera.tanHalfVerticalFov();
    // Pixels per unit of x/z and y/z. At 800 x 600 with tanHalf 0.5 both come to 600, so a point
    // at (1, 1, 4) lands on (550, 150).
    const float fx = size.x * 0.5f / (tanHalf * (size.x / size.y));
    const float fy = size.y * 0.5f / tanHalf;
    const float nearZ = camera.nearClipPlane, farZ = camera.farClipPlane;
    const glm::mat4 view = camera.worldToCameraMatrix();
    // Points from the surface towards the light. lightDirection may have any length but zero,
    // since normalising divides by it.
    const glm::vec3 toLight = -glm::normalize(lightDirection);

    auto project = [&](const Corner& c) {
        float inv = 1.0f / c.view.z;
        // Camera space has y up and the target has y down, hence the minus. Callers must pass a
        // depth of at least nearZ, as this divides by it.
        return DrawVertex{{size.x * 0.5f + c.view.x * inv * fx, size.y * 0.5f - c.view.y * inv * fy}, c.color, c.uv};
    };
    // Expects a unit normal. The sum has no upper limit here: with the default light a surface
    // facing it gets 0.45 + 0.75 = 1.2.
    auto shade = [&](glm::vec3 worldNormal) {
        float diffuse = std::max(0.0f, glm::dot(worldNormal, toLight));
        return ambientColor + lightColor * diffuse;
    };

    scratch.clear();
    sorted.clear();
    drawnRenderers.clear();
    Compact(meshRenderers);
    for (auto& weak : meshRenderers) {
        MeshRenderer* r = Drawable(weak);
        if (!r) continue;
        auto* filter = r->gameObject()->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh()) continue;
        const Mesh& mesh = *filter->mesh();
        const size_t vertexCount = mesh.positions.size();
        if (vertexCount == 0) continue;
        // An attribute counts only when it has one entry per vertex. Otherwise uvs fall back to
        // zero, colours to the renderer's own, and lighting to one normal per triangle.
        const bool hasNormals = mesh.normals.size() == vertexCount;
        const bool hasUvs = mesh.uvs.size() == vertexCount;
        const bool hasColors = mesh.colors.size() == vertexCount;

        const glm::mat4 model = r->transform()->localToWorldMatrix();
        const glm::mat4 modelView = view * model;
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // where the model matrix itself would tilt them.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const auto rendererIndex = static_cast<uint32_t>(drawnRenderers.size());
        drawnRenderers.push_back(r);

        viewPositions.resize(vertexCount);
        projected.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) {
            const glm::vec3 p = glm::vec3(modelView * glm::vec4(mesh.positions[i], 1.0f));
            viewPositions[i] = glm::vec4(p, 1.0f);
            glm::vec4 c = r->color;
            if (hasColors) c *= mesh.colors[i];
            if (r->lit && hasNormals) c = glm::vec4(glm::vec3(c) * shade(glm::normalize(normalMatrix * mesh.normals[i])), c.a);
            // Corners in front of the near plane are projected once and shared by their triangles.
            const glm::vec2 uv = hasUvs ? mesh.uvs[i] : glm::vec2(0.0f);
            // A vertex behind the near plane gets a placeholder position, but its colour and uv
            // are real: clipping reads them and then projects the new corners.
            projected[i] = p.z >= nearZ ? project({p, c, uv}) : DrawVertex{{0.0f, 0.0f}, c, uv};
        }

        const size_t triangleCount = mesh.indices.size() / 3;
        for (size_t t = 0; t < triangleCount; ++t) {
            uint32_t ia = mesh.indices[t * 3], ib = mesh.indices[t * 3 + 1], ic = mesh.indices[t * 3 + 2];
            if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;  // a broken mesh draws what it can
            const glm::vec3 a(viewPositions[ia]), b(viewPositions[ib]), c(viewPositions[ic]);
            if (a.z < nearZ && b.z < nearZ && c.z < nearZ) continue;
            // Only triangles wholly beyond the far plane are dropped; one that straddles it is
            // drawn whole.
            if (a.z > farZ && b.z > farZ && c.z > farZ) continue;
            // The camera sits at the origin of camera space: a front face's normal points at it.
            if (r->cullBackFaces && glm::dot(glm::cross(b - a, c - a), a) >= 0.0f) {
                // Edge-on triangles, with a product of zero, go too. Corners (0,0,5), (0,1,5),
                // (1,0,5), clockwise on screen, give the normal (0,0,-1) and the product -5, so
                // they stay.
                ++lastStats.culledTriangles;
                continue;
            }
            DrawVertex v[4] = {projected[ia], projected[ib], projected[ic], {}};
            int n = 3;
            if (a.z < nearZ || b.z < nearZ || c.z < nearZ) {
                const Corner in[3] = {{a, v[0].color, v[0].uv}, {b, v[1].color, v[1].uv}, {c, v[2].color, v[2].uv}};
                Corner clipped[4];
                n = ClipNear(in, nearZ, clipped);
                if (n < 3) continue;
                for (int k = 0; k < n; ++k) v[k] = project(clipped[k]);
            }
            // Without vertex normals the colours are still unlit here, so one light value is
            // applied to the whole face. v holds copies, so neighbours sharing these vertices are
            // unaffected. A triangle with no area gets ambient light only.
            if (r->lit && !hasNormals) {
                const glm::vec3 pa = mesh.positions[ia], pb = mesh.positions[ib], pc = mesh.positions[ic];
                const glm::vec3 fn = normalMatrix * glm::cross(pb - pa, pc - pa);
                const float len = glm::length(fn);
                const glm::vec3 light = shade(len > 0.0f ? fn / len : glm::vec3(0.0f));
                for (int k = 0; k < n; ++k) v[k].color = glm::vec4(glm::vec3(v[k].color) * light, v[k].color.a);
            }
            glm::vec2 lo = glm::min(v[0].position, glm::min(v[1].position, v[2].position));
            glm::vec2 hi = glm::max(v[0].position, glm::max(v[1].position, v[2].position));
            if (n == 4) {
                lo = glm::min(lo, v[3].position);
                hi = glm::max(hi, v[3].position);
            }
            if (hi.x < 0.0f || hi.y < 0.0f || lo.x > size.x || lo.y > size.y) continue;
            // Taken from the uncut corners, so both halves of a clipped triangle share one depth
            // and stay together in the sort.
            const float depth = (a.z + b.z + c.z) / 3.0f;
            // Splits the polygon as a fan from corner 0: a quad becomes 0,1,2 and 0,2,3. Triangles
            // refer to scratch by index because its storage may move as it grows.
            for (int k = 1; k + 1 < n; ++k) {
                sorted.push_back({depth, static_cast<uint32_t>(scratch.size()), rendererIndex});
                scratch.push_back(v[0]);
                scratch.push_back(v[k]);
                scratch.push_back(v[k + 1]);
            }
        }
    }

    // Farther triangles come first. Equal depths fall back to the order of submission, since
    // std::sort alone could swap them from frame to frame.
    std::sort(sorted.begin(), sorted.end(), [](const SortedTriangle& x, const SortedTriangle& y) {
        if (x.depth != y.depth) return x.depth > y.depth;
        return x.firstVertex < y.firstVertex;
    });

    // Consecutive triangles of one renderer form a run: its texture, then each overlay over it.
    static const uint32_t kTriangle[3] = {0, 1, 2};
    size_t runStart = 0;
    // Runs follow the depth order, so renderers that interleave as A A B A make three runs.
    // Overlays are laid per run, so a nearer run of another renderer still covers them.
    while (runStart < sorted.size()) {
        size_t runEnd = runStart;
        while (runEnd < sorted.size() && sorted[runEnd].renderer == sorted[runStart].renderer) ++runEnd;
        const MeshRenderer* r = drawnRenderers[sorted[runStart].renderer];
        auto emit = [&](const Texture* texture) {
            for (size_t i = runStart; i < runEnd; ++i)
                out.AddTriangles(texture, &scratch[sorted[i].firstVertex], 3, kTriangle, 3);
            // Counts each pass over the run: two triangles with one overlay add four.
            lastStats.meshTriangles += runEnd - runStart;
        };
        emit(r->texture.get());
        for (const TexturePtr& overlay : r->overlays)
            if (overlay) emit(overlay.get());
        runStart = runEnd;
    }
}

void RenderSystem::DrawSprites(DrawList& out, const Camera& camera) {
    const glm::mat4 view = camera.worldToCameraMatrix();
    const float nearZ = camera.nearClipPlane;
    using Quad = SpriteQuad;
    const glm::vec2 size = camera.pixelSize();
    const float tanHalf = camera.tanHalfVerticalFov();
    const float fx = size.x * 0.5f / (tanHalf * (size.x / size.y));
    const float fy = size.y * 0.5f / tanHalf;
    std::vector<Quad>& quads = spriteQuads;
    quads.clear();
    Compact(spriteRenderers);
    for (auto& weak : spriteRenderers) {
        SpriteRenderer* r = Drawable(weak);
        if (!r || !r->sprite) continue;
        const Sprite& s = *r->sprite;
        glm::vec2 world = s.worldSize();
        // The pivot becomes the object's origin: a 2 x 1 sprite with pivot (0.5, 0) spans x from
        // -1 to 1 and y from 0 to 1.
        glm::vec2 lo = -s.pivot * world, hi = (glm::vec2(1.0f) - s.pivot) * world;
        glm::mat4 modelView = view * r->transform()->localToWorldMatrix();
        // Corners: top-left, top-right, bottom-right, bottom-left as seen with no flip.
        const glm::vec2 local[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
        glm::vec2 uv0 = s.uvMin(), uv1 = s.uvMax();
        // Flipping swaps uvs and leaves the corners alone, so the picture mirrors within the same
        // rectangle and the pivot does not move.
        if (r->flipX) std::swap(uv0.x, uv1.x);
        if (r->flipY) std::swap(uv0.y, uv1.y);
        const glm::vec2 uvs[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
        Quad q{r->sortingOrder, 0.0f, quads.size(), s.texture.get(), {}, r};
        bool visible = true;
        for (int k = 0; k < 4; ++k) {
            glm::vec3 p = glm::vec3(modelView * glm::vec4(local[k], 0.0f, 1.0f));
            // A sprite reaching behind the near plane is left out rather than drawn inside out.
            if (p.z < nearZ) {
                visible = false;
                break;
            }
            q.v[k] = {{size.x * 0.5f + p.x / p.z * fx, size.y * 0.5f - p.y / p.z * fy}, r->color, uvs[k]};
            // Adds up to the mean depth of the four corners.
            q.depth += p.z * 0.25f;
        }
        if (visible) quads.push_back(q);
    }
    std::sort(quads.begin(), quads.end(), [](const Quad& a, const Quad& b) {
        // sortingOrder outranks depth, so a far sprite with a higher order covers a near one. The
        // index, unique among the kept quads, settles full ties.
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.index < b.index;
    });
    static const uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
    drawnSpriteList.clear();
    for (const Quad& q : quads) {
        out.AddTriangles(q.texture, q.v, 4, kQuad, 6);
        drawnSpriteList.push_back({q.renderer, q.texture, {q.v[0], q.v[1], q.v[2], q.v[3]}});
    }
    // Includes sprites outside the target, as only the near plane test leaves any out.
    lastStats.sprites = quads.size();
}

}  // namespace engine
