// Reads a drawn frame of the interface as a player would and says what cannot be read: a text
// off the screen (or under its notch: outside the safe area) or out of its panel, a text under another text or under a button it is not
// part of, a text hidden by what is drawn over it, a line of a picture through a text, a text
// whose colour stands out too little from what is behind it, a button partly off the screen or
// over another (a price badge on the ad banner), out of its panel or too small for a fingertip,
// a text too small to read, a picture of the scene (a resting tool, a flower) lying partly under
// a panel, plate or button it is no part of.
// Engine ui layer. Works on the canvases as the last frame laid them out, that frame's draw list,
// the frame as drawn and the same frame drawn without its texts (what lies behind each letter).
// Elements behind a full-screen layer (a dialog's dimming, the menu) are not read. The scene's
// sprites are those the RenderSystem drew for the same frame.
#pragma once
#include <string>
#include <vector>
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace engine {

struct LayoutProblem {
    std::string rule;    // one of the kRule names below
    std::string path;    // the element's object path
    std::string detail;  // what was measured, in words
};

// Sizes are asked in canvas units, the pixels of the 1080-wide reference frame: a fingertip needs
// a touch area of 120 (about 7 mm on a phone) on its short side, an eye letters of 32.
inline constexpr float kMinTouch = 120.0f;
inline constexpr float kMinFontSize = 32.0f;

namespace layoutrule {
inline constexpr const char* kOffScreen = "text off the screen";
inline constexpr const char* kOutOfPanel = "text out of its panel";
inline constexpr const char* kOverText = "text over another text";
inline constexpr const char* kUnderButton = "text under another button";
inline constexpr const char* kHidden = "text hidden by what is drawn over it";
inline constexpr const char* kStruck = "a line of the picture through the text";
inline constexpr const char* kContrast = "text contrast below 4.5:1";
inline constexpr const char* kButtonOffScreen = "button partly off the screen";
inline constexpr const char* kButtonOverButton = "button over another button";
inline constexpr const char* kSmallTouch = "touch area under 120 px";
inline constexpr const char* kSmallText = "text under 32 px";
inline constexpr const char* kButtonOutOfPanel = "button out of its panel";
inline constexpr const char* kSceneUnderPanel = "a picture of the scene under the interface";
}  // namespace layoutrule

// The relative luminance of a colour (sRGB, 0..1 channels) and the contrast ratio of two
// luminances, as the accessibility guidelines compute them.
double RelativeLuminance(glm::vec3 rgb);
double ContrastRatio(double luminanceA, double luminanceB);

// The draw list without the commands that draw text labels.
DrawList WithoutTexts(const DrawList& list);

// Every problem of the frame, in draw order. frame and bare are the pixels a backend drew from list
// and from WithoutTexts(list): the screen's size, the list's target pixels scaled to it.
std::vector<LayoutProblem> CheckLayout(const DrawList& list, const Texture& frame, const Texture& bare);

}  // namespace engine
