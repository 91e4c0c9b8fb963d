// PlatformServices for the browser page: the buzz through the browser's vibration call where it
// has one, and a file the game wrote (a kept picture, in the page's own memory where the player
// cannot reach it) offered as a download, or through the share sheet where the browser shares
// files. Web addresses go to the services it stands in front of (SDL's opener). Engine platform
// layer, browser build only; requests are recorded as the default recorder does.
#pragma once
#include <map>
#include <vector>
#include "engine/app/Application.h"
#include "engine/core/Engine.h"

namespace engine {

class WebPlatformServices : public RecordingPlatformServices, public Engine::ServiceBase {
public:
    // Stands in front of `opener` (the backend's services) for web addresses; hooks the engine's
    // frames to tell the game the page's answers at the start of a frame.
    WebPlatformServices(Engine& engine, PlatformServices* opener);
    ~WebPlatformServices() override;

    bool OpenURL(const std::string& url) override;
    void Vibrate(int milliseconds) override;
    void OfferFile(const std::string& path, const std::string& type, Offered reached) override;

    // The page's answer to an offer (any time, between frames).
    static void Answered(int id, bool reached, const std::string& why);

private:
    void Deliver();

    Engine& engine;
    PlatformServices* opener;
    int hook = 0;
    int nextOffer = 1;
    std::map<int, Offered> waiting;
    struct Answer {
        int id;
        bool reached;
        std::string why;
    };
    std::vector<Answer> answers;
};

}  // namespace engine
