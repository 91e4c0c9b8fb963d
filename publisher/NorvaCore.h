// The publisher layer's start-up and shared switches: Setup, connectivity, the back key, the
// music-pause notification around full-screen content, and where the stand-in keeps its files.
// Publisher layer; all static, through the current engine's NorvaService.
#pragma once
#include <string>
#include <glm/glm.hpp>
#include "engine/render/Sprite.h"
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
    // How the stand-in's dialogs (rate-us) are drawn, so that they read as part of the game they
    // open over: the game's frame behind the panel and its button face, its heavier font for the
    // title and buttons, its ink. Empty pictures leave the plain panel.
    struct DialogLook {
        engine::SpritePtr frame, button;
        std::string titleFont;
        glm::vec4 ink{0.12f, 0.12f, 0.12f, 1.0f}, buttonInk{1.0f};
    };
    static void SetDialogLook(const DialogLook& look);
};

}  // namespace norva
