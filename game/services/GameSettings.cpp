/*
 * Reads the game's three web links from a JSON text and keeps only those that are https addresses.
 * Get loads the file once and stores the result as a service of the current engine, Load reads the
 * text, Parse checks its shape, and ReadLink judges one field. Problems are collected in a list
 * rather than thrown, so one bad field does not cost the others.
 */
#include "game/services/GameSettings.h"
#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <nlohmann/json.hpp>
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "game/scenes/GameScenes.h"

namespace {

// Held by the engine as a service, so the settings belong to that engine and another engine reads
// its own.
struct SettingsCache : engine::Engine::ServiceBase {
    GameSettings settings;
};

bool IsHttpsAddress(const std::string& url) {
    static const std::string prefix = "https://";
    if (!engine::IsWebAddress(url) || url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
}

void ReadLink(const nlohmann::json& doc, const char* field, const std::string& fileName, std::string& link,
              std::vector<std::string>& errors) {
    const std::string where = fileName + ": field \"" + field + "\"";
    // This test must precede doc[field]: on a const object, that operator may not be used with an
    // absent key.
    if (!doc.contains(field)) {
        errors.push_back(where + " is missing; the link is left empty");
        return;
    }
    const nlohmann::json& value = doc[field];
    if (!value.is_string()) {
        errors.push_back(where + " must be an https address in quotes; the link is left empty");
        return;
    }
    const std::string url = value.get<std::string>();
    if (!IsHttpsAddress(url)) {
        errors.push_back(where + ": \"" + url + "\" is not an https address; the link is left empty");
        return;
    }
    link = url;
}

}  // namespace

GameSettings GameSettings::Parse(const std::string& text, const std::string& fileName, std::vector<std::string>& errors) {
    GameSettings settings;
    // The false argument turns exceptions off, so broken text comes back as a discarded value,
    // which the next test catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        errors.push_back(fileName + ": not a JSON object; the privacy, terms and store links are left empty");
        return settings;
    }
    ReadLink(doc, "privacyPolicyLink", fileName, settings.privacyPolicyLink, errors);
    ReadLink(doc, "termsOfUseLink", fileName, settings.termsOfUseLink, errors);
    ReadLink(doc, "storeLink", fileName, settings.storeLink, errors);
    return settings;
}

GameSettings GameSettings::Load(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot be opened; the privacy, terms and store links are left empty");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, errors);
}

const GameSettings& GameSettings::Get() {
    engine::Engine& engine = engine::Engine::Current();
    if (auto* cache = engine.Service<SettingsCache>()) return cache->settings;
    auto cache = std::make_unique<SettingsCache>();
    std::vector<std::string> errors;
    // The result is cached even when loading failed, so later calls return the same empty links
    // without reading the file or logging again.
    cache->settings = Load(gamescenes::ContentPath(kFileName), errors);
    for (const std::string& error : errors) engine::Debug::LogError(error);
    return engine.AddService(std::move(cache))->settings;
}
