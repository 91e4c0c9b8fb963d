#include "engine/screen/Screen.h"
#include <algorithm>
#include "engine/core/Engine.h"

namespace engine {

void ScreenState::SetDeviceSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Keep the game's chosen fraction of the device when the window changes size.
    double sx = static_cast<double>(renderWidth) / deviceWidth;
    double sy = static_cast<double>(renderHeight) / deviceHeight;
    deviceWidth = width;
    deviceHeight = height;
    renderWidth = std::max(1, static_cast<int>(width * sx + 0.5));
    renderHeight = std::max(1, static_cast<int>(height * sy + 0.5));
}

void ScreenState::SetResolution(int width, int height, bool full, int preferredRefreshRate) {
    renderWidth = std::max(width, 1);
    renderHeight = std::max(height, 1);
    fullScreen = full;
    if (preferredRefreshRate > 0) refreshRate = preferredRefreshRate;
    ++resolutionChanges;
}

namespace {
ScreenState& S() { return Engine::Current().screen; }
}

int Screen::width() { return S().renderWidth; }
int Screen::height() { return S().renderHeight; }
float Screen::dpi() { return S().dpi; }
bool Screen::fullScreen() { return S().fullScreen; }
int Screen::refreshRate() { return S().refreshRate; }
void Screen::SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate) {
    S().SetResolution(width, height, fullScreen, preferredRefreshRate);
}

}  // namespace engine
