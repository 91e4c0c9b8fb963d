/*
 * Parses screen sizes and safe-area insets from text, and keeps the rendering resolution and
 * insets in step with the device size. Device changes and the game's own resolution choices both
 * land in the current engine's ScreenState, which the static Screen calls read. Insets are stored
 * in device pixels and converted to rendering pixels only when the safe area is asked for.
 */
#include "engine/screen/Screen.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include "engine/core/Engine.h"

namespace engine {

namespace {

// `count` whole numbers of digits only, each followed by `between` but the last: "1080x1920".
// A number too large for an int is Outsize, never wrapped around.
enum class Numbers { Read, NotNumbers, Outsize };
// Stops at the first problem, so numbers already read stay in `out` whatever the result; callers
// pass a scratch array and copy it only on success.
Numbers ReadNumbers(const std::string& text, char between, int count, int* out) {
    const char* at = text.data();
    const char* end = at + text.size();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (at == end || *at != between) return Numbers::NotNumbers;
            ++at;
        }
        // from_chars would accept a minus sign for an int, so the first character must be a digit
        // before it is called.
        if (at == end || *at < '0' || *at > '9') return Numbers::NotNumbers;  // no sign, no blank
        const auto [next, ec] = std::from_chars(at, end, out[i]);
        if (ec == std::errc::result_out_of_range) return Numbers::Outsize;
        if (ec != std::errc()) return Numbers::NotNumbers;
        at = next;
    }
    // Text left over makes the whole input wrong: "1080x1920x3" stops at the second 'x' and is
    // NotNumbers.
    return at == end ? Numbers::Read : Numbers::NotNumbers;
}

}  // namespace

bool ParseScreenSize(const std::string& text, ScreenSize& out, std::string& error) {
    int side[2] = {0, 0};
    // Exactly two numbers around one 'x'; anything after them is a mistake, not ignored.
    const Numbers read = ReadNumbers(text, 'x', 2, side);
    if (read == Numbers::NotNumbers) {
        error = "\"" + text + "\" is not a screen size; write it as WIDTHxHEIGHT, for example 1080x2400";
        return false;
    }
    constexpr int kMin = 16, kMax = 16384;
    const int w = side[0], h = side[1];
    // An outsize number leaves its side at the initial 0, so the read result is tested as well as
    // the range.
    if (read == Numbers::Outsize || w < kMin || h < kMin || w > kMax || h > kMax) {
        error = "screen size \"" + text + "\": each side must be " + std::to_string(kMin) + " to " + std::to_string(kMax) +
                " pixels";
        return false;
    }
    out = {w, h};
    return true;
}

// No upper limit applies here, since the screen's size is not known; SetSafeInsets cuts the values
// to fit. An outsize number gets the same message as malformed text.
bool ParseSafeInsets(const std::string& text, SafeInsets& out, std::string& error) {
    int edge[4] = {0, 0, 0, 0};
    if (ReadNumbers(text, ',', 4, edge) != Numbers::Read) {
        error = "\"" + text + "\" is not a set of safe-area insets; write them as LEFT,TOP,RIGHT,BOTTOM pixels, for example 0,132,0,102";
        return false;
    }
    out = SafeInsets{edge[0], edge[1], edge[2], edge[3]};
    return true;
}

void ScreenState::SetDeviceSize(int width, int height) {
    // A side of at least 1 keeps the division by the device size valid on the next call.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Keep the game's chosen fraction of the device when the window changes size.
    double sx = static_cast<double>(renderWidth) / deviceWidth;
    double sy = static_cast<double>(renderHeight) / deviceHeight;
    // The old device size is overwritten only after both ratios are taken. Rendering 540x960 on
    // 1080x1920 gives 0.5 each way, so a 1440x2560 window renders at 720x1280.
    deviceWidth = width;
    deviceHeight = height;
    renderWidth = std::max(1, static_cast<int>(width * sx + 0.5));
    renderHeight = std::max(1, static_cast<int>(height * sy + 0.5));
    // The limit on insets depends on the device's sides, so it is applied again to the new ones.
    SetSafeInsets(safeInsets);
}

void ScreenState::SetResolution(int width, int height, bool full, int preferredRefreshRate) {
    // Zero means no resolution has been chosen yet. The first call records the screen its numbers
    // refer to, and later calls never change that record.
    if (firstDeviceWidth == 0) {
        firstDeviceWidth = deviceWidth;
        firstDeviceHeight = deviceHeight;
    } else if (deviceWidth != firstDeviceWidth || deviceHeight != firstDeviceHeight) {
        // With a first screen of 1080x1920 now turned to 1920x1080, a request for 540x960 is 0.5
        // on both sides and becomes 960x540. A request for 600x800 gives about 0.56 and 0.42, too
        // far apart, and is kept as it is.
        const double fx = static_cast<double>(width) / firstDeviceWidth;
        const double fy = static_cast<double>(height) / firstDeviceHeight;
        // One fraction on both sides, give or take the game's rounding down (1920 / 1.8 is 1066).
        if (std::abs(fx - fy) <= 0.02 * std::max(fx, fy)) {
            width = static_cast<int>(deviceWidth * fx + 0.5);
            height = static_cast<int>(deviceHeight * fy + 0.5);
        }
    }
    renderWidth = std::max(width, 1);
    renderHeight = std::max(height, 1);
    fullScreen = full;
    // Zero or less keeps the current rate.
    if (preferredRefreshRate > 0) refreshRate = preferredRefreshRate;
    ++resolutionChanges;
}

void ScreenState::SetSafeInsets(SafeInsets insets) {
    // At most 40 % of a side each, so that the interface always has room.
    auto clampTo = [](int v, int side) { return std::clamp(v, 0, side * 2 / 5); };
    // A 1080-pixel side allows 432 at each end, so even two full insets leave 216 pixels between
    // them.
    safeInsets = {clampTo(insets.left, deviceWidth), clampTo(insets.top, deviceHeight), clampTo(insets.right, deviceWidth),
                  clampTo(insets.bottom, deviceHeight)};
}

// On a 1080x2400 device rendering at 540x1200, insets 0,132,0,102 scale by 0.5: the area starts at
// y 66 and is 1200 - 117 = 1083 high.
ScreenRect ScreenState::SafeArea() const {
    const float sx = static_cast<float>(renderWidth) / static_cast<float>(std::max(deviceWidth, 1));
    const float sy = static_cast<float>(renderHeight) / static_cast<float>(std::max(deviceHeight, 1));
    const SafeInsets& in = safeInsets;
    return {in.left * sx, in.top * sy, renderWidth - (in.left + in.right) * sx, renderHeight - (in.top + in.bottom) * sy};
}

namespace {
// Looked up on each call, so the values belong to whichever engine is current at that moment.
ScreenState& S() { return Engine::Current().screen; }
}

int Screen::width() { return S().renderWidth; }
int Screen::height() { return S().renderHeight; }
float Screen::dpi() { return S().dpi; }
bool Screen::fullScreen() { return S().fullScreen; }
int Screen::refreshRate() { return S().refreshRate; }
ScreenRect Screen::safeArea() { return S().SafeArea(); }
void Screen::SetResolution(int width, int height, bool fullScreen, int preferredRefreshRate) {
    S().SetResolution(width, height, fullScreen, preferredRefreshRate);
}

}  // namespace engine
