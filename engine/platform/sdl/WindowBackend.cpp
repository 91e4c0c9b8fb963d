/*
 * Runs the game in an SDL window: input and window events go to the engine, and its draw lists
 * come back as frames. Init must succeed before events are pumped or frames presented, as it makes
 * the window, the renderer and the drawer. Present draws into two kept textures, the scene target
 * at rendering resolution and the frame at window output size, then copies the frame to the
 * window. Pointer positions take the opposite way, from window points to the scene target's
 * pixels. CaptureFrame and SaveScreenshot read the kept frame afterwards.
 */
#include "engine/platform/sdl/WindowBackend.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cctype>
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/GeometryDrawer.h"
#include "engine/platform/sdl/SdlContext.h"
#include "engine/platform/sdl/SdlServices.h"

namespace engine {

WindowBackend::WindowBackend() = default;

// Order matters: the drawer's textures and both targets belong to the renderer, and the renderer
// to the window. The checks let this also clean up after an Init that stopped halfway. The context
// member is released after the body, so video is still running when the window closes.
WindowBackend::~WindowBackend() {
    drawer.reset();
    if (target) SDL_DestroyTexture(target);
    if (frameTexture) SDL_DestroyTexture(frameTexture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (haptics) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

// On failure this returns at once with error set and leaves what was already made to the
// destructor.
bool WindowBackend::Init(Engine& e, std::string& error) {
    context = SdlContext::Start(SDL_INIT_VIDEO | SDL_INIT_EVENTS, error);
    if (!context) return false;
    // Rumble is a nicety: a machine without haptics still plays.
    haptics = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    window = SDL_CreateWindow("Gravecare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, firstSize.width, firstSize.height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer the software one is tried, still with render targets, which
    // Present needs, but without asking for vsync.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        return false;
    }
    // Set before FollowWindowSize, which does nothing while engine is null; the device size must
    // reach the screen before its rendering size is used for the target below.
    engine = &e;
    FollowWindowSize();
    AttachSdlServices(e, context, true);
    drawer = std::make_unique<GeometryDrawer>(renderer);
    if (!EnsureTarget(e.screen.renderWidth, e.screen.renderHeight)) {
        error = std::string("cannot make the frame target: ") + SDL_GetError();
        return false;
    }
    // Taken last, so the first FrameSeconds does not count the time spent starting up.
    lastCounter = SDL_GetPerformanceCounter();
    return true;
}

namespace {

// Keeps a render target of the size asked for: true when the one there has it already, else it is
// made anew (null when it cannot be).
bool KeepTarget(SDL_Renderer* renderer, SDL_Texture*& texture, int& w, int& h, int width, int height) {
    if (texture && w == width && h == height) return true;
    if (texture) SDL_DestroyTexture(texture);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    // A failed creation leaves the size at 0 with a null texture, so the next call tries again.
    w = texture ? width : 0;
    h = texture ? height : 0;
    // False also after a successful remake: it tells the caller the old picture is gone, and the
    // caller checks the texture for null itself.
    return false;
}

}  // namespace

bool WindowBackend::EnsureTarget(int width, int height) {
    if (KeepTarget(renderer, target, targetWidth, targetHeight, width, height)) return true;
    // A fresh target holds no picture yet, so captures are refused until the next Present
    // completes.
    presented = false;
    // The scale mode belongs to the texture, so each new target needs it set again; linear smooths
    // the scene when it is scaled to the frame.
    if (target) SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    return target != nullptr;
}

bool WindowBackend::EnsureFrame(int width, int height) {
    if (KeepTarget(renderer, frameTexture, frameWidth, frameHeight, width, height)) return true;
    presented = false;
    return frameTexture != nullptr;
}

// Gives the renderer's size in pixels, at least 1 by 1 even without a renderer, so callers can
// divide by it.
void WindowBackend::OutputSize(int& width, int& height) const {
    width = height = 1;
    if (renderer) SDL_GetRendererOutputSize(renderer, &width, &height);
    width = std::max(width, 1);
    height = std::max(height, 1);
}

void WindowBackend::FollowWindowSize() {
    if (!engine) return;
    int ow, oh;
    OutputSize(ow, oh);
    // Only a real change is passed on, so this can be called on every pump and again on size
    // events.
    if (ow != engine->screen.deviceWidth || oh != engine->screen.deviceHeight) engine->screen.SetDeviceSize(ow, oh);
}

// The size is in window points and the insets are ignored. On a display with two pixels per point,
// 800 by 600 here becomes a device size of 1600 by 1200.
void WindowBackend::SetScreenSize(ScreenSize size, SafeInsets) {
    size = {std::max(size.width, 1), std::max(size.height, 1)};
    if (!window) {
        firstSize = size;  // Init opens the window at this size
        return;
    }
    // A window is as large as its display lets it be; the device follows what it became.
    SDL_SetWindowSize(window, size.width, size.height);
    FollowWindowSize();
}

// For example, with a window 800 points wide, an output of 1600 pixels and a target of 1200, x 200
// becomes 400 and then 300. Positions outside the window, as in a drag past its edge, are clamped
// to the target's border.
void WindowBackend::ToRenderPixels(float wx, float wy, float& x, float& y) const {
    int ww = 1, wh = 1, ow, oh;
    SDL_GetWindowSize(window, &ww, &wh);
    OutputSize(ow, oh);
    // Window points to output pixels (they differ on high-density displays), then into the
    // frame, which covers the whole window.
    float px = wx * ow / std::max(ww, 1), py = wy * oh / std::max(wh, 1);
    x = std::clamp(px * targetWidth / ow, 0.0f, static_cast<float>(targetWidth));
    y = std::clamp(py * targetHeight / oh, 0.0f, static_cast<float>(targetHeight));
}

// Closing the last window makes SDL send both a close event and SDL_QUIT; the flag lets only the
// first reach the engine.
void WindowBackend::SendQuitOnce(Engine& e) {
    if (quitSent) return;
    quitSent = true;
    e.SendQuit();
}

// Callers change their flag first, then call this to compare the combined state with the last one
// sent. Several causes can overlap, and the engine hears of a pause or resume only when the
// outcome changes.
void WindowBackend::FollowBackground(Engine& e) {
    const bool away = inBackground();
    if (away == pauseSent) return;
    pauseSent = away;
    AudioMixer::Get().SetMuted(away);
    e.SendPause(away);
}

void WindowBackend::PumpEvents(Engine& e) {
    // Some platforms (the browser page) resize without a size event reaching us first.
    FollowWindowSize();
    // Finger positions arrive as fractions of the window, so its size in points is needed to scale
    // them.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: SendQuitOnce(e); break;
            case SDL_APP_LOWMEMORY: e.SendLowMemory(); break;
            case SDL_APP_WILLENTERBACKGROUND:
                backgrounded = true;
                FollowBackground(e);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                backgrounded = false;
                FollowBackground(e);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // Focus is reported before any change of pause, both when it is gained and
                        // when it is lost.
                        e.SendFocus(true);
                        unfocused = false;
                        FollowBackground(e);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        e.SendFocus(false);
#ifndef __EMSCRIPTEN__
                        // In the browser the page's visibility says when the game is out of sight
                        // (app/web/WebMain.cpp): a page in view plays on while another window has
                        // the keyboard.
                        unfocused = true;
                        FollowBackground(e);
#endif
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimised = true;
                        FollowBackground(e);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    // Maximising also brings a window back from being minimised, so it clears the
                    // flag as a restore does.
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimised = false;
                        FollowBackground(e);
                        break;
                    case SDL_WINDOWEVENT_CLOSE: SendQuitOnce(e); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: FollowWindowSize(); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION: {
                // Touches arrive as finger events too; their copies as mouse events are dropped.
                if ((ev.type == SDL_MOUSEMOTION ? ev.motion.which : ev.button.which) == SDL_TOUCH_MOUSEID) break;
                float x, y;
                if (ev.type == SDL_MOUSEMOTION) {
                    // Motion counts only during a press, so hovering sends nothing to the game.
                    if (!mouseHeld) break;
                    ToRenderPixels(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y), x, y);
                    e.input.PushMove(0, {x, y});
                    break;
                }
                if (ev.button.button != SDL_BUTTON_LEFT) break;
                ToRenderPixels(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y), x, y);
                // The mouse is pointer 0. mouseHeld pairs the events: a second press while held
                // and a release without a press are both dropped.
                if (ev.type == SDL_MOUSEBUTTONDOWN && !mouseHeld) {
                    mouseHeld = true;
                    e.input.PushDown(0, {x, y});
                } else if (ev.type == SDL_MOUSEBUTTONUP && mouseHeld) {
                    mouseHeld = false;
                    e.input.PushUp(0, {x, y});
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                float x, y;
                // A finger at 0.25 in a window 800 points wide is at point 200, which then takes
                // the same path as a mouse position.
                ToRenderPixels(ev.tfinger.x * ww, ev.tfinger.y * wh, x, y);
                const auto key = static_cast<int64_t>(ev.tfinger.fingerId);
                auto it = fingerIds.find(key);
                if (ev.type == SDL_FINGERDOWN) {
                    // A finger already down keeps its id; a motion or release from a finger not in
                    // the map is ignored below.
                    if (it != fingerIds.end()) break;
                    int id = nextFingerId++;
                    // Wrapping to 1 rather than 0 keeps the mouse's id out of the fingers'
                    // numbers.
                    if (nextFingerId > 1000000) nextFingerId = 1;
                    fingerIds.emplace(key, id);
                    e.input.PushDown(id, {x, y});
                } else if (it != fingerIds.end()) {
                    if (ev.type == SDL_FINGERMOTION) {
                        e.input.PushMove(it->second, {x, y});
                    } else {
                        e.input.PushUp(it->second, {x, y});
                        // Erased only after PushUp has read the id; the finger's next touch gets a
                        // new one.
                        fingerIds.erase(it);
                    }
                }
                break;
            }
            case SDL_KEYDOWN: {
                // Holding a key sends one press, as the system's repeats are dropped.
                if (ev.key.repeat) break;
                SDL_Keycode sym = ev.key.keysym.sym;
                // Names are SDL's key names in lower case, so "Space" becomes "space", and the
                // Android back key shares the name of Escape.
                std::string name = sym == SDLK_AC_BACK ? "escape" : SDL_GetKeyName(sym);
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                // The back key (Escape on a desktop) goes to the game like any key: the facade
                // closes an ad or dialog with it, and only the game itself quits on it.
                if (!name.empty()) e.input.PushKey(name);
                break;
            }
            default: break;
        }
    }
}

void WindowBackend::ReleaseRetiredTextures() {
    if (drawer) drawer->ReleaseRetired();
}

// Both textures are checked on each frame, so a change of window or rendering size takes effect
// here. If either cannot be made, the frame is logged and skipped.
void WindowBackend::Present(const DrawList& list) {
    if (!engine) return;
    if (!EnsureTarget(engine->screen.renderWidth, engine->screen.renderHeight)) {
        engine->log.Write(LogType::Error, std::string("WindowBackend:: cannot make the frame target: ") + SDL_GetError());
        return;
    }
    int ow, oh;
    OutputSize(ow, oh);
    if (!EnsureFrame(ow, oh)) {
        engine->log.Write(LogType::Error, std::string("WindowBackend:: cannot make the frame: ") + SDL_GetError());
        return;
    }
    // The scale takes interface coordinates from target pixels to frame pixels: an output 1600
    // wide over a target of 1200 gives about 1.33.
    drawer->DrawFrame(list, counters, target, frameTexture, static_cast<float>(ow) / static_cast<float>(targetWidth),
                      static_cast<float>(oh) / static_cast<float>(targetHeight));
    // Null points the renderer back at the window; the frame texture cannot be copied while it is
    // itself the target.
    SDL_SetRenderTarget(renderer, nullptr);
    // The frame has the window's shape and pixels, so it covers the window edge to edge.
    SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    ++counters.frames;
    presented = true;
}

// Reads the kept frame texture, since SDL leaves the window's back buffer undefined after a
// present. Null until a frame has been presented at the current sizes.
TexturePtr WindowBackend::CaptureFrame() {
    if (!presented || !frameTexture) return nullptr;
    auto frame = std::make_shared<Texture>(frameWidth, frameHeight);
    SDL_SetRenderTarget(renderer, frameTexture);
    int rc = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame->data(), frameWidth * 4);
    // Put back before the result is checked, so a failed read also leaves the window as the
    // target.
    SDL_SetRenderTarget(renderer, nullptr);
    if (rc != 0) return nullptr;
    frame->TakeDirty();
    return frame;
}

bool WindowBackend::SaveScreenshot(const std::string& pngPath, std::string& error) {
    TexturePtr frame = CaptureFrame();
    if (!frame) {
        error = "no frame has been drawn yet";
        return false;
    }
    // The surface borrows the frame's pixels without copying them, so frame must stay alive until
    // the surface is freed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame->data(), frame->width, frame->height, 32,
                                                        frame->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    if (!ok) error = "cannot write \"" + pngPath + "\": " + IMG_GetError();
    SDL_FreeSurface(s);
    return ok;
}

// Seconds since the previous call, or since Init for the first. Each call restarts the measure, so
// a second call within one frame would split its time: at 10,000,000 ticks a second, 160,000 ticks
// give 0.016.
double WindowBackend::FrameSeconds() {
    uint64_t now = SDL_GetPerformanceCounter();
    double seconds = static_cast<double>(now - lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter = now;
    return seconds;
}

// The backend comes back without a window; a SetScreenSize before Init chooses the size it opens
// at.
std::unique_ptr<Backend> MakeWindowBackend() { return std::make_unique<WindowBackend>(); }

}  // namespace engine
