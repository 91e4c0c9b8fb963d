// The headless backend: the frame is drawn by SDL's software renderer into an off-screen surface
// of the rendering resolution, with no display or video driver at all. Engine platform layer.
// The device is whatever screen it is told (SetScreenSize; a 1080x1920 phone by default).
// Time advances a fixed 1/60 s a frame; input comes from the script, not from events; web pages
// and vibrations are recorded only.
#pragma once
#include <memory>
#include "engine/platform/Backend.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class GeometryDrawer;
class SdlContext;

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    bool Init(Engine& engine, std::string& error) override;
    void SetScreenSize(ScreenSize size, SafeInsets insets = {}) override;
    void PumpEvents(Engine& engine) override;
    void Present(const DrawList& list) override;
    void ReleaseRetiredTextures() override;
    bool SaveScreenshot(const std::string& pngPath, std::string& error) override;
    TexturePtr CaptureFrame() override;
    double FrameSeconds() override { return 1.0 / 60.0; }
    bool headless() const override { return true; }
    const BackendStats& stats() const override { return counters; }

private:
    // The frame at the screen's size and, when the rendering resolution is lower, the scene's
    // target at that resolution.
    bool EnsureTarget(int width, int height, int sceneWidth, int sceneHeight);
    void ReleaseTarget();
    bool MakeFrame(int width, int height);

    Engine* engine = nullptr;
    std::shared_ptr<SdlContext> context;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sceneTarget = nullptr;
    int sceneWidth = 0, sceneHeight = 0;
    std::unique_ptr<GeometryDrawer> drawer;
    BackendStats counters;
    bool presented = false;
    ScreenSize device;
    SafeInsets deviceInsets;
};

}  // namespace engine
