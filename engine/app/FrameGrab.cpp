/*
 * Queues callbacks until the app delivers a drawn frame, then empties the queue and answers them
 * in the order they asked. The queue is a service made on first use, so it belongs to the current
 * engine.
 */
#include "engine/app/FrameGrab.h"
#include <algorithm>

namespace engine {

FrameGrab& FrameGrab::Get() {
    Engine& e = Engine::Current();
    if (auto* s = e.Service<FrameGrab>()) return *s;
    return *e.AddService(std::make_unique<FrameGrab>());
}

void FrameGrab::Request(Callback onFrame) {
    if (!onFrame) return;
    if (!drawsFrames) return onFrame(nullptr);
    waiting.push_back(std::move(onFrame));
}

void FrameGrab::Deliver(const TexturePtr& frame) {
    // A callback may ask for another frame: that one waits for the next delivery.
    std::vector<Callback> now = std::exchange(waiting, {});
    for (Callback& onFrame : now)
        if (onFrame) onFrame(frame);
}

// Clipping comes before the size is taken: columns 90 to 120 of a picture 100 wide give a texture
// 10 wide. The x1 and y1 edges are exclusive.
TexturePtr CropTexture(const Texture& picture, TexelRect r) {
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, picture.width);
    r.y1 = std::min(r.y1, picture.height);
    if (r.empty()) return nullptr;
    auto out = std::make_shared<Texture>(r.x1 - r.x0, r.y1 - r.y0);
    for (int y = r.y0; y < r.y1; ++y)
        std::copy(&picture.At(r.x0, y), &picture.At(r.x0, y) + (r.x1 - r.x0), &out->At(0, y - r.y0));
    return out;
}

}  // namespace engine
