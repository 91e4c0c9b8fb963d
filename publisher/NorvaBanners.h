// The banner of the publisher layer: a strip at the bottom of the screen. Publisher layer
// (stand-in). The status notification carries the banner's height in reference-canvas units,
// 0 when hidden.
#pragma once
#include "publisher/NorvaEvent.h"

namespace norva {

class NorvaBanners {
public:
    static constexpr int kHeight = 150;  // of the 1920-unit-high reference canvas

    // Answers whether a banner is on screen afterwards; no banner fills in ad modes none and fail.
    static bool Show();
    // Answers whether a banner was hidden.
    static bool Hide();

    static Event<>& OnBannersReadyEvent();
    static Event<int>& OnStatusChangeEvent();
    // The banner's "about this ad" view opened by tapping the banner, and its closing.
    static Event<>& OnBannersModalViewShownEvent();
    static Event<>& OnBannersModalViewClosedEvent();
};

}  // namespace norva
