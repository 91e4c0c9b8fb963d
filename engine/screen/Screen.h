// Screen size, its safe area and the rendering resolution. Engine screen layer.
// width()/height() are the rendering resolution: the size of the target each frame is drawn
// into before it is scaled to the window. Input positions are in the same pixels. The device
// size is the window (or the headless canvas), of any shape; the rendering resolution keeps the
// device's shape, so a game that asks for a fraction of the screen keeps that fraction when the
// window changes size.
#pragma once
#include <string>

namespace engine {

// A device size in pixels, as "WxH" on command lines (1080x2400).
struct ScreenSize {
    int width = 1080;
    int height = 1920;
};
// Reads "WxH" (each side 16..16384 pixels); false with a message naming the text when it cannot.
bool ParseScreenSize(const std::string& text, ScreenSize& out, std::string& error);

// The edges of a screen the interface keeps clear of (a notch, rounded corners, a gesture bar),
// in device pixels. The backdrop still runs under them.
struct SafeInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Reads "LEFT,TOP,RIGHT,BOTTOM" in pixels (0,132,0,102); false with a message when it cannot.
bool ParseSafeInsets(const std::string& text, SafeInsets& out, std::string& error);

// A rectangle in rendering pixels, origin top-left, y down.
struct ScreenRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

class ScreenState {
public:
    // A backend reports the device size; the rendering resolution follows it in proportion.
    void SetDeviceSize(int width, int height);
    // The game names a rendering resolution in pixels of the screen it measured when it first
    // chose one (at start-up). When the screen has changed size since (a window resized, a phone
    // turned), a size that is one fraction of that first screen on both sides is taken as the
    // same fraction of the screen now, so the frame keeps the screen's shape; any other size is
    // taken as it is.
    void SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate);
    // Insets larger than the screen are cut down so that some safe area always remains.
    void SetSafeInsets(SafeInsets insets);
    // The safe area in rendering pixels.
    ScreenRect SafeArea() const;
    // Screen pixels per rendering pixel, across and down: the interface is drawn at the screen's
    // own resolution over the scene drawn at the rendering resolution and scaled up.
    float InterfaceScaleX() const { return static_cast<float>(deviceWidth) / static_cast<float>(renderWidth > 0 ? renderWidth : 1); }
    float InterfaceScaleY() const { return static_cast<float>(deviceHeight) / static_cast<float>(renderHeight > 0 ? renderHeight : 1); }

    int deviceWidth = 1080;
    int deviceHeight = 1920;
    int renderWidth = 1080;
    int renderHeight = 1920;
    SafeInsets safeInsets;
    float dpi = 440.0f;
    bool fullScreen = true;
    int refreshRate = 60;
    int resolutionChanges = 0;  // how often the game set a resolution; the report and tests read it

private:
    int firstDeviceWidth = 0, firstDeviceHeight = 0;  // the screen when the game first chose a resolution
};

struct Screen {
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    static int refreshRate();
    // The part of the screen clear of notches and rounded corners, in rendering pixels.
    static ScreenRect safeArea();
    static void SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate = 0);
};

}  // namespace engine
