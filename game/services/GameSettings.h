// The game's settings file, content/settings.json: the publisher's privacy-policy and terms-of-use
// page addresses and the game's store page. Game layer; read once per engine and shared.
// Only https addresses are taken: any other value is refused with a message naming the file and
// field, and that link stays empty (so nothing is opened for it).
#pragma once
#include <string>
#include <vector>

struct GameSettings {
    std::string privacyPolicyLink;
    std::string termsOfUseLink;
    std::string storeLink;

    static constexpr const char* kFileName = "settings.json";

    // The settings of the current engine, read from the content folder on first use; problems
    // are written to the debug log as errors once.
    static const GameSettings& Get();
    // Reads a settings text; every problem is added to errors as "<fileName>: ...".
    static GameSettings Parse(const std::string& text, const std::string& fileName, std::vector<std::string>& errors);
    // Reads a settings file; a missing file is one error.
    static GameSettings Load(const std::string& path, std::vector<std::string>& errors);
};
