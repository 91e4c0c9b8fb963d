// Asks for a picture of the next drawn frame. Engine app layer; an Engine service. The app hands
// each frame to the requests waiting at the end of the engine's frame, after drawing it (a run
// with no display hands them nothing, so no request waits for ever). A request's callback must
// hold its requester weakly: the scene may end before the frame comes.
#pragma once
#include <functional>
#include <utility>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace engine {

class FrameGrab : public Engine::ServiceBase {
public:
    static FrameGrab& Get();

    // Set by the app when it draws frames; without it no picture can be had and requests are
    // answered with null at once.
    bool drawsFrames = false;

    using Callback = std::function<void(TexturePtr frame)>;
    // The callback gets the frame drawn at the end of this frame (null when nothing is drawn).
    void Request(Callback onFrame);
    bool pending() const { return !waiting.empty(); }
    // The app: the frame it just drew (or null) to every request waiting.
    void Deliver(const TexturePtr& frame);

private:
    std::vector<Callback> waiting;
};

// A rectangle of a picture as a texture of its own (clipped to the picture; null when empty).
TexturePtr CropTexture(const Texture& picture, TexelRect rect);

}  // namespace engine
