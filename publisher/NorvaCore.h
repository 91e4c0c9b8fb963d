// The publisher layer's start-up and shared switches: Setup, connectivity, the back key, the
// music-pause notification around full-screen content, and where the stand-in keeps its files.
// Publisher layer; all static, through the current engine's NorvaService.
#pragma once
#include <string>
#include "publisher/NorvaEvent.h"

namespace norva {

class NorvaCore {
public:
    static void Setup();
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
};

}  // namespace norva
