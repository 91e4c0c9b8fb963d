/*
 * Draws each frame into an SDL surface in memory and hands that surface out as a texture or a PNG.
 * Init reports the device size to the engine's screen, attaches the services and builds the first
 * target. Present checks the target against the screen's sizes before drawing, so a size change
 * only has to be recorded and takes effect with the next frame. The presented flag ties drawing to
 * reading back: captures are refused until the current surface has received a frame.
 */
#include "engine/platform/headless/HeadlessBackend.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include "engine/core/Engine.h"
#include "engine/platform/sdl/GeometryDrawer.h"
#include "engine/platform/sdl/SdlContext.h"
#include "engine/platform/sdl/SdlServices.h"

namespace engine {

HeadlessBackend::HeadlessBackend() = default;

// The context member is released only after this body has run, so the SDL objects go while the
// backend still holds its context.
HeadlessBackend::~HeadlessBackend() { ReleaseTarget(); }

bool HeadlessBackend::Init(Engine& e, std::string& error) {
    context = SdlContext::Start(0, error);
    if (!context) return false;
    engine = &e;
    e.screen.SetDeviceSize(device.width, device.height);
    e.screen.SetSafeInsets(deviceInsets);
    AttachSdlServices(e, context, false);
    // EnsureTarget takes both sizes from the screen, so the device size has to be set on it first.
    if (!EnsureTarget(e.screen.deviceWidth, e.screen.deviceHeight, e.screen.renderWidth, e.screen.renderHeight)) {
        error = std::string("cannot make the off-screen frame: ") + SDL_GetError();
        return false;
    }
    return true;
}

void HeadlessBackend::SetScreenSize(ScreenSize size, SafeInsets insets) {
    // At least one pixel each way: a request for 0x1920 becomes 1x1920.
    device = {std::max(size.width, 1), std::max(size.height, 1)};
    deviceInsets = insets;
    if (!engine) return;  // Init reports it
    engine->screen.SetDeviceSize(device.width, device.height);
    engine->screen.SetSafeInsets(deviceInsets);
    // The next frame makes its target of the new size.
}

// Runs from what depends to what is depended on: textures before their renderer, the renderer
// before the surface it draws into. The pointers end up null, so a second call finds nothing to
// free.
void HeadlessBackend::ReleaseTarget() {
    drawer.reset();  // its textures belong to the renderer
    if (sceneTarget) SDL_DestroyTexture(sceneTarget);
    sceneTarget = nullptr;
    sceneWidth = sceneHeight = 0;
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
}

bool HeadlessBackend::EnsureTarget(int width, int height, int sceneW, int sceneH) {
    if (!surface || surface->w != width || surface->h != height) {
        ReleaseTarget();
        if (!MakeFrame(width, height)) return false;
    }
    // A scene target exists only while the sizes differ: a 1080x1920 device rendered at 720x1280
    // gets one of 720x1280, while equal sizes leave it null.
    const bool own = sceneW != width || sceneH != height;
    if (own == (sceneTarget != nullptr) && (!own || (sceneWidth == sceneW && sceneHeight == sceneH))) return true;
    if (sceneTarget) SDL_DestroyTexture(sceneTarget);
    sceneTarget = nullptr;
    sceneWidth = sceneHeight = 0;
    if (!own) return true;
    sceneTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, sceneW, sceneH);
    if (!sceneTarget) return false;
    SDL_SetTextureScaleMode(sceneTarget, SDL_ScaleModeLinear);
    sceneWidth = sceneW;
    sceneHeight = sceneH;
    return true;
}

bool HeadlessBackend::MakeFrame(int width, int height) {
    // The new surface holds no picture yet, so captures wait for the next Present.
    presented = false;
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // Also frees the surface just made; left in place, it would pass EnsureTarget's size check
        // without a renderer to draw with.
        ReleaseTarget();
        return false;
    }
    drawer = std::make_unique<GeometryDrawer>(renderer);
    return true;
}

void HeadlessBackend::PumpEvents(Engine&) {}

void HeadlessBackend::ReleaseRetiredTextures() {
    if (drawer) drawer->ReleaseRetired();
}

void HeadlessBackend::Present(const DrawList& list) {
    if (!engine) return;
    // The game may change the rendering resolution between frames; the target follows it.
    const ScreenState& s = engine->screen;
    if (!EnsureTarget(s.deviceWidth, s.deviceHeight, s.renderWidth, s.renderHeight)) {
        engine->log.Write(LogType::Error, std::string("HeadlessBackend:: cannot make the frame target: ") + SDL_GetError());
        return;
    }
    drawer->DrawFrame(list, counters, sceneTarget, nullptr, s.InterfaceScaleX(), s.InterfaceScaleY());
    // SDL may hold draw calls back in a batch. The flush writes them into the surface, whose
    // pixels the capture methods read directly.
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderFlush(renderer);
    ++counters.frames;
    presented = true;
}

TexturePtr HeadlessBackend::CaptureFrame() {
    if (!presented || !surface) return nullptr;
    auto frame = std::make_shared<Texture>(surface->w, surface->h);
    SDL_LockSurface(surface);
    // Copied row by row because the surface's pitch may be larger than width * 4, while the
    // texture's rows lie end to end. The texture offset counts texels, the surface offset bytes.
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(frame->data() + static_cast<size_t>(y) * surface->w,
                    static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    SDL_UnlockSurface(surface);
    frame->TakeDirty();
    return frame;
}

bool HeadlessBackend::SaveScreenshot(const std::string& pngPath, std::string& error) {
    if (!presented || !surface) {
        error = "no frame has been drawn yet";
        return false;
    }
    if (IMG_SavePNG(surface, pngPath.c_str()) != 0) {
        error = "cannot write \"" + pngPath + "\": " + IMG_GetError();
        return false;
    }
    return true;
}

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace engine
