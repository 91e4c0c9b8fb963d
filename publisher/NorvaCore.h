// The publisher layer's start-up and shared switches: Setup, connectivity, the back key, the
// music-pause notification around full-screen content, where files go, how ads answer, and the
// record of ad requests. Publisher layer (stand-in); all static, state kept per engine.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "publisher/NorvaEvent.h"

namespace norva {

// How the ad stand-in answers: ready (every ad fills), none (nothing ready), fail (ready, but
// showing fails), real (ads load over a few seconds and fill only sometimes, by the seeded random).
enum class AdMode { Ready, None, Fail, Real };

struct AdRequest {
    std::string kind;      // "rewarded" or "interstitial"
    std::string location;  // the placement the game passed
    bool shown = false;    // whether the ad came on screen
};

class NorvaCore {
public:
    static void Setup();
    static bool IsSetUp();
    static bool IsConnectedToTheInternet();
    // Closes the topmost publisher screen that may close now; true when one took the back key.
    static bool OnBackPressed();

    // True before full-screen content that needs the game silent, false after it.
    static Event<bool>& PauseGameMusicEvent();
    // Raised in the frame after Setup.
    static Event<>& OnNewNorvaSessionEvent();

    // Where the stand-in keeps its files (analytics.jsonl, breadcrumbs.log); "" keeps no files.
    static void SetDataDirectory(const std::string& path);
    static const std::string& DataDirectory();
    // The font of the stand-in's screens; "" uses the text renderer's default.
    static void SetFontFile(const std::string& path);

    static void SetAdMode(AdMode mode);
    // "ready", "none", "fail" or "real"; anything else is refused with a message and false.
    static bool SetAdMode(const std::string& mode);
    static AdMode GetAdMode();
    static std::optional<AdMode> ParseAdMode(const std::string& mode);
    static const char* AdModeName(AdMode mode);
    static void SetOnline(bool online);

    // Every ad request of this run, in order.
    static const std::vector<AdRequest>& AdRequests();
    // Whether a rewarded video or interstitial is on screen now.
    static bool IsAdShown();
    // The ad's close button: a rewarded video closed before its end answers false; an
    // interstitial closes only once its close delay has passed. True when the ad closed.
    static bool CloseAd();
};

}  // namespace norva
