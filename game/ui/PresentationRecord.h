// What the player was shown and heard this run, in order: the sounds (named after the
// AudioManager field that played them) and the popup texts. Game layer, kept per engine so it
// outlives each scene's popups and audio manager; the headless report lists both.
#pragma once
#include <string>
#include <vector>

class PresentationRecord {
public:
    static void AddSound(const std::string& fieldName);
    static void AddPopup(const std::string& text);
    static const std::vector<std::string>& Sounds();
    static const std::vector<std::string>& Popups();
};
