// The screen's sizes: what "WxH" and inset texts read as, the rendering resolution keeping its
// fraction of a screen that changes shape, and the safe area in rendering pixels.
#include <gtest/gtest.h>
#include "engine/screen/Screen.h"

using namespace engine;

TEST(ScreenSizeText, ReadsWidthByHeightAndRefusesTheRest) {
    ScreenSize size;
    std::string error;
    EXPECT_TRUE(ParseScreenSize("1170x2532", size, error));
    EXPECT_EQ(size.width, 1170);
    EXPECT_EQ(size.height, 2532);
    for (const char* bad : {"", "1080", "1080x", "x1920", "1080*1920", "1080x1920x3", "-5x100", "1080x1920 ", "8x8",
                            "100000x100", "1080X1920", "4294968376x1920", "1080x4294969216", "4294967312x4294967312",
                            "99999999999999999999999x1920"}) {
        error.clear();
        EXPECT_FALSE(ParseScreenSize(bad, size, error)) << bad;
        EXPECT_NE(error.find("screen size"), std::string::npos) << bad << ": " << error;
    }
    EXPECT_EQ(size.width, 1170) << "a refused text leaves the size alone";

    SafeInsets insets;
    EXPECT_TRUE(ParseSafeInsets("0,132,0,102", insets, error));
    EXPECT_EQ(insets.top, 132);
    EXPECT_EQ(insets.bottom, 102);
    EXPECT_FALSE(ParseSafeInsets("0,132,0", insets, error));
    EXPECT_FALSE(ParseSafeInsets("0,-1,0,0", insets, error));
    for (const char* past32Bits : {"4294967295,0,0,0", "0,4294967428,0,0", "0,0,0,99999999999999999999"}) {
        error.clear();
        EXPECT_FALSE(ParseSafeInsets(past32Bits, insets, error)) << past32Bits;
        EXPECT_NE(error.find("is not a set of safe-area insets"), std::string::npos) << past32Bits << ": " << error;
    }
    EXPECT_EQ(insets.top, 132) << "a refused text leaves the insets alone";
}

TEST(ScreenResolution, KeepsItsFractionWhenTheScreenChangesShape) {
    ScreenState s;
    s.SetDeviceSize(540, 960);
    // The game's start-up: 1/1.8 of the size it measured, rounded down.
    s.SetResolution(300, 533, true, 30);
    EXPECT_EQ(s.renderWidth, 300);
    EXPECT_EQ(s.renderHeight, 533);

    // The window is dragged to landscape: the same share of the new screen.
    s.SetDeviceSize(1000, 600);
    EXPECT_EQ(s.renderWidth, 556);
    EXPECT_EQ(s.renderHeight, 333);
    // Sizes the game works out from the first screen keep their meaning on this one.
    struct Case {
        int askW, askH, w, h;
    };
    for (const Case& c : {Case{108, 192, 200, 120},    // a fifth, while a sweep runs
                          Case{540, 960, 1000, 600},   // full size again
                          Case{300, 533, 556, 333},    // 1/1.8, rounded down
                          Case{200, 200, 200, 200}}) {  // another shape is the game's own choice
        s.SetResolution(c.askW, c.askH, true, 30);
        EXPECT_EQ(s.renderWidth, c.w) << c.askW << "x" << c.askH;
        EXPECT_EQ(s.renderHeight, c.h) << c.askW << "x" << c.askH;
    }

    // On the first screen, every size is taken exactly.
    ScreenState fixed;
    fixed.SetDeviceSize(1080, 1920);
    fixed.SetResolution(216, 384, true, 30);
    EXPECT_EQ(fixed.renderWidth, 216);
    fixed.SetResolution(1000, 2000, true, 30);
    EXPECT_EQ(fixed.renderHeight, 2000);
}

TEST(ScreenSafeArea, InsetsScaleWithTheRenderingResolution) {
    ScreenState s;
    s.SetDeviceSize(1170, 2532);
    s.SetSafeInsets({0, 141, 0, 102});
    s.SetResolution(650, 1406, true, 30);
    ScreenRect safe = s.SafeArea();
    EXPECT_NEAR(safe.y, 141.0f * 1406 / 2532, 1e-3f);
    EXPECT_NEAR(safe.y + safe.height, 1406 - 102.0f * 1406 / 2532, 1e-3f);
    EXPECT_NEAR(safe.width, 650.0f, 1e-3f);
    // Insets larger than the screen leave room for the interface.
    s.SetSafeInsets({5000, 5000, 5000, 5000});
    safe = s.SafeArea();
    EXPECT_GT(safe.width, 0.0f);
    EXPECT_GT(safe.height, 0.0f);
}
