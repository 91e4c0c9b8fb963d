// The window backend: a resizable window (540x960 to begin with) with an accelerated SDL renderer
// (software if none). Engine platform layer. The window is the device: its size in pixels, of
// whatever shape the player drags it to, is the screen's size. Each frame's scene is drawn into a
// target texture of the rendering resolution (the screen's shape) and scaled over a frame of the
// window's own pixels, with no bars, and the interface is drawn over it at those pixels; pointer
// positions are mapped back into rendering pixels. Mouse button 1 is finger 0;
// touches are fingers 1 and up.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include "engine/platform/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class GeometryDrawer;
class SdlContext;

class WindowBackend : public Backend {
public:
    WindowBackend();
    ~WindowBackend() override;

    bool Init(Engine& engine, std::string& error) override;
    void SetScreenSize(ScreenSize size, SafeInsets insets = {}) override;
    void PumpEvents(Engine& engine) override;
    void Present(const DrawList& list) override;
    void ReleaseRetiredTextures() override;
    bool SaveScreenshot(const std::string& pngPath, std::string& error) override;
    TexturePtr CaptureFrame() override;
    double FrameSeconds() override;
    bool headless() const override { return false; }
    const BackendStats& stats() const override { return counters; }
    bool inBackground() const override { return minimised || unfocused || backgrounded; }

    static constexpr int kWindowWidth = 540;
    static constexpr int kWindowHeight = 960;

private:
    // The window's drawable size in pixels (more than its points on a high-density display).
    void OutputSize(int& width, int& height) const;
    // The engine's device follows the window's size.
    void FollowWindowSize();
    // Window coordinates (points) to rendering pixels.
    void ToRenderPixels(float windowX, float windowY, float& x, float& y) const;
    bool EnsureTarget(int width, int height);
    void SendQuitOnce(Engine& engine);
    // After any of the reasons changed: going into or out of the background mutes the mixer and
    // tells the game (a pause notification) once.
    void FollowBackground(Engine& engine);

    Engine* engine = nullptr;
    std::shared_ptr<SdlContext> context;
    bool haptics = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    int targetWidth = 0, targetHeight = 0;
    // The frame as shown, at the window's pixels: the scene scaled up and the interface.
    SDL_Texture* frameTexture = nullptr;
    int frameWidth = 0, frameHeight = 0;
    bool EnsureFrame(int width, int height);
    std::unique_ptr<GeometryDrawer> drawer;
    BackendStats counters;
    std::map<int64_t, int> fingerIds;  // SDL finger id -> engine finger id
    int nextFingerId = 1;
    bool mouseHeld = false;
    bool minimised = false;
    bool unfocused = false;
    bool backgrounded = false;  // the system put the whole app behind another
    bool pauseSent = false;
    bool quitSent = false;
    bool presented = false;
    uint64_t lastCounter = 0;
    ScreenSize firstSize{kWindowWidth, kWindowHeight};  // the window's size when it opens
};

}  // namespace engine
