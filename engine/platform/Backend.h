// What a platform backend gives the game: a target to draw the frame's draw list into, events,
// text and image services, vibration and web pages, and a clock. Engine platform layer; no SDL
// type appears here, so app code can pick a backend without seeing SDL.
//   Window:   a resizable window (540x960 to begin with) that is the device: its real size in
//             pixels, of any shape; the frame fills it; the real clock.
//   Headless: a software renderer on an off-screen surface, no display needed; fixed 1/60 s. The
//             device is a 1080x1920 portrait phone unless SetScreenSize names another screen.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/screen/Screen.h"

namespace engine {

class Engine;

struct BackendStats {
    uint64_t frames = 0;
    uint64_t texturesCreated = 0;  // device copies made (first use of a texture)
    uint64_t textureUploads = 0;   // uploads of a changed rectangle, first uploads included
    uint64_t texelsUploaded = 0;
    uint64_t drawCalls = 0;
};

class Backend {
public:
    virtual ~Backend();

    // Sets engine.screen (device and rendering size), attaches the TextRenderer and ImageLoader
    // services and the PlatformServices. false with error set when the platform cannot start.
    virtual bool Init(Engine& engine, std::string& error) = 0;
    // The screen to be: before Init, the device Init reports; after it, the device changes at
    // once, as when a phone turns or a window is resized. Headless: exactly this many pixels and
    // these insets. Window: the window is resized to it (the insets stay those of the display).
    virtual void SetScreenSize(ScreenSize size, SafeInsets insets = {}) = 0;
    // Platform events into engine.input and the engine's application notifications.
    virtual void PumpEvents(Engine& engine) = 0;
    // Draws the frame and shows it.
    virtual void Present(const DrawList& list) = 0;
    // Writes the last presented frame as a PNG.
    virtual bool SaveScreenshot(const std::string& pngPath, std::string& error) = 0;
    // The last presented frame read back as RGBA texels (null before the first frame).
    virtual TexturePtr CaptureFrame() = 0;
    // Seconds since the previous call: the real clock for a window, 1/60 for headless.
    virtual double FrameSeconds() = 0;
    virtual bool headless() const = 0;
    virtual const BackendStats& stats() const = 0;
    // Frees at once the device copies of textures that died (a scene's pictures when it goes),
    // rather than after the next frame, so the next scene builds without the old one's copies.
    virtual void ReleaseRetiredTextures() {}
    // The game is out of the player's sight (a minimised window, one that lost the focus): the
    // game is paused and silent until it is back in front.
    virtual bool inBackground() const { return false; }
};

std::unique_ptr<Backend> MakeWindowBackend();
std::unique_ptr<Backend> MakeHeadlessBackend();

}  // namespace engine
