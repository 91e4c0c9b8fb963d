// The settings panel of a level scene: music, sound effects, vibration and auto-complete switches
// stored in the player record and applied to the audio mixer, the version label, and silence
// while the publisher shows full-screen content. Game layer; registers `instance`. Its pause
// listener stays with the ad facade for the whole run and needs nothing of the panel but its mixer.
#pragma once
#include <vector>
#include <glm/glm.hpp>
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SettingManager : public engine::Behaviour {
public:
    static SettingManager* instance;

    engine::AudioMixer* audioMixer = nullptr;
    std::vector<glm::vec4> onOffColors;  // entry 0 off, entry 1 on
    engine::Image* musicImg = nullptr;
    std::vector<engine::SpritePtr> musicSprites;
    engine::Image* sfxImg = nullptr;
    std::vector<engine::SpritePtr> sfxSprites;
    engine::Image* vibImg = nullptr;
    std::vector<engine::SpritePtr> vibSprites;
    engine::Text* autoCompOnText = nullptr;
    engine::Text* versionText = nullptr;

    static constexpr const char* kPrefix = "#### SettingsManager:: ";

    void CheckSettings();
    void OnClickMusic();
    void OnClickSFX();
    void OnClickVibration();
    void OnClickAutoComplete();
    void ToggleSounds(bool enable);
    // What ToggleSounds does, on a given mixer: the pause listener's work once the panel is gone.
    static void ToggleSounds(engine::AudioMixer* mixer, bool enable);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowSwitch(engine::Image* image, const std::vector<engine::SpritePtr>& sprites, bool on);
};
