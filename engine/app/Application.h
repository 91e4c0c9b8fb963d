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
    virtual ~PlatformServices() = default;
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void Vibrate(int milliseconds) = 0;
};

// Records what was asked; the default when no backend is attached.
class RecordingPlatformServices : public PlatformServices {
public:
    bool OpenURL(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
    void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
    std::vector<std::string> openedUrls;
    std::vector<int> vibrations;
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
