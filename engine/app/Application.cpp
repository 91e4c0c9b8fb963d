#include "engine/app/Application.h"
#include <algorithm>
#include <cctype>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"

namespace engine {

bool IsWebAddress(const std::string& url) {
    auto starts = [&](const std::string& prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    // No spaces or control characters: the address goes to the system's opener as one argument.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, the bytes of UTF-8 letters are negative and would count as control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::string Application::version() { return GC_VERSION; }

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Debug::LogWarning("Application:: refused to open \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    return Engine::Current().platform->OpenURL(url);
}

int Application::AddLowMemoryListener(std::function<void()> listener) {
    return Engine::Current().AddLowMemoryListener(std::move(listener));
}
void Application::RemoveLowMemoryListener(int id) { Engine::Current().RemoveLowMemoryListener(id); }
// The back key's quit is told to the game as the window's close is (the game saves what it owes).
void Application::Quit() { Engine::Current().SendQuit(); }
bool Application::isQuitting() { return Engine::Current().quitRequested(); }

void Vibration::Vibrate() { Vibrate(kDefaultMilliseconds); }
void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    Engine::Current().platform->Vibrate(milliseconds);
}

}  // namespace engine
