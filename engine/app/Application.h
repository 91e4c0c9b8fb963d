// Application services: version, web pages, vibration, low memory, quitting. Engine app layer.
// A backend supplies the PlatformServices; without one, requests are recorded and nothing
// leaves the process (the headless runner and tests work that way).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class PlatformServices {
public:
    // Whether a file the game wrote reached the player, and if not, why.
    using Offered = std::function<void(bool reached, const std::string& why)>;

    virtual ~PlatformServices() = default;
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void Vibrate(int milliseconds) = 0;
    // Hands the player a file the game wrote (a kept picture, of MIME type `type`). Where the
    // save folder is the player's own (a desktop), the file is already theirs; a browser page
    // keeps its files out of reach and offers it as a download or through the share sheet.
    // `reached` is told once, perhaps frames later (the player answers the share sheet).
    virtual void OfferFile(const std::string& path, const std::string& type, Offered reached) {
        (void)path;
        (void)type;
        reached(true, "");
    }
};

// Records what was asked; the default when no backend is attached.
class RecordingPlatformServices : public PlatformServices {
public:
    bool OpenURL(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    void OfferFile(const std::string& path, const std::string& type, Offered reached) override {
        offeredFiles.push_back(path);
        PlatformServices::OfferFile(path, type, std::move(reached));
    }
    std::vector<std::string> openedUrls;
    std::vector<int> vibrations;
    std::vector<std::string> offeredFiles;
};

struct Application {
    static std::string version();
    // Opens http and https addresses in the system browser; anything else is refused with a
    // log line, so a content file cannot make the game start a program or open a local file.
    static bool OpenURL(const std::string& url);
    static int AddLowMemoryListener(std::function<void()> listener);
    static void RemoveLowMemoryListener(int id);
    static void Quit();
    static bool isQuitting();
};

struct Vibration {
    static constexpr int kDefaultMilliseconds = 400;  // a phone's default short buzz
    static void Vibrate();
    static void Vibrate(int milliseconds);
};

bool IsWebAddress(const std::string& url);

}  // namespace engine
