// Screen size and the rendering resolution. Engine screen layer.
// width()/height() are the rendering resolution: the size of the target each frame is drawn
// into before it is scaled to the window. Input positions are in the same pixels. The device
// size is the window (or the headless canvas).
#pragma once

namespace engine {

class ScreenState {
public:
    // A backend reports the device size; the rendering resolution follows it in proportion.
    void SetDeviceSize(int width, int height);
    void SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate);

    int deviceWidth = 1080;
    int deviceHeight = 1920;
    int renderWidth = 1080;
    int renderHeight = 1920;
    float dpi = 440.0f;
    bool fullScreen = true;
    int refreshRate = 60;
    int resolutionChanges = 0;  // how often the game set a resolution; the report and tests read it
};

struct Screen {
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    static int refreshRate();
    static void SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate = 0);
};

}  // namespace engine
