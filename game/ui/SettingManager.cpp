/*
 * Turns the player's saved switches into mixer levels, switch pictures and label texts. Each click
 * handler flips one flag in the SaveManager state, calls UpdateState and then repaints through
 * CheckSettings, so the panel shows what the record holds and keeps no copy of its own.
 * ToggleSounds is the second route to the mixer: it changes both volumes around publisher content
 * and leaves the record alone.
 */
#include "game/ui/SettingManager.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "game/cleaning/Scrape.h"
#include "game/cleaning/SimController.h"
#include "game/services/NorvaManager.h"
#include "game/state/SaveManager.h"

SettingManager* SettingManager::instance = nullptr;

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
// Volumes are gains in decibels, so 0 means unchanged loudness and not silence; off needs the
// mixer's own silent level.
float Level(bool on) { return on ? 0.0f : engine::AudioMixer::kSilentDb; }
}  // namespace

void SettingManager::Awake() {
    instance = this;
    if (!NorvaManager::Instance) return;
    // Never removed: the listener outlives this panel and its scene, so it holds only the mixer
    // (an engine service that lives as long as the run) and reads the record when called.
    NorvaManager::Instance->OnPauseGameMusic.Add([mixer = audioMixer](bool stop) {
        engine::Debug::Log(std::string(kPrefix) + "OnPauseGameMusic:: stop: " + TrueFalse(stop));
        // The flag is inverted: stop = true becomes enable = false. A panel that had no mixer
        // falls back to the engine's current one, looked up at the time of the call.
        ToggleSounds(mixer ? mixer : &engine::AudioMixer::Get(), !stop);
    });
}

void SettingManager::OnDestroy() {
    // Only the registered panel clears the pointer, so destroying an old panel after a new one
    // woke keeps the new registration.
    if (instance == this) instance = nullptr;
}

void SettingManager::OnEnable() {
    CheckSettings();
    // Appended, not "v" + version: GCC 12 warns falsely about that operator at -O3.
    if (versionText) versionText->text = std::string("v").append(engine::Application::version());
}

void SettingManager::ShowSwitch(engine::Image* image, const std::vector<engine::SpritePtr>& sprites, bool on) {
    if (!image) return;
    // Both lists are indexed 0 for off and 1 for on. A shorter list is logged and the image keeps
    // its present look, since indexing it would read past the end.
    if (sprites.size() < 2 || onOffColors.size() < 2) {
        engine::Debug::LogError(std::string(kPrefix) + "a switch needs two pictures and onOffColors two colours (off, on)");
        return;
    }
    image->sprite = sprites[on ? 1 : 0];
    image->color = onOffColors[on ? 1 : 0];
}

// Reapplies the whole record, not just the switch that changed. With musicOn false, for example,
// musicVol gets the silent level and the music image takes entry 0 of its pictures and colours.
// Without a SaveManager nothing is touched.
void SettingManager::CheckSettings() {
    if (!SaveManager::Instance) return;
    const SaveState& state = SaveManager::Instance->state;
    if (audioMixer) audioMixer->SetFloat("musicVol", Level(state.musicOn));
    ShowSwitch(musicImg, musicSprites, state.musicOn);
    if (audioMixer) audioMixer->SetFloat("sfxVol", Level(state.soundOn));
    ShowSwitch(sfxImg, sfxSprites, state.soundOn);
    ShowSwitch(vibImg, vibSprites, state.vibrationOn);
    if (autoCompOnText) autoCompOnText->text = state.autoComplete ? "ON" : "OFF";
}

void SettingManager::OnClickMusic() {
    if (!SaveManager::Instance) return;
    SaveManager::Instance->state.musicOn = !SaveManager::Instance->state.musicOn;
    SaveManager::Instance->UpdateState();
    CheckSettings();
}

void SettingManager::OnClickSFX() {
    if (!SaveManager::Instance) return;
    SaveManager::Instance->state.soundOn = !SaveManager::Instance->state.soundOn;
    SaveManager::Instance->UpdateState();
    CheckSettings();
}

void SettingManager::OnClickVibration() {
    if (!SaveManager::Instance) return;
    SaveManager::Instance->state.vibrationOn = !SaveManager::Instance->state.vibrationOn;
    SaveManager::Instance->UpdateState();
    CheckSettings();
    // Scrape has a flag of its own, so a live one is given the new value here as well as the
    // record.
    if (Scrape::instance) Scrape::instance->vibrationOn = SaveManager::Instance->state.vibrationOn;
}

void SettingManager::OnClickAutoComplete() {
    if (!SaveManager::Instance) return;
    SaveManager::Instance->state.autoComplete = !SaveManager::Instance->state.autoComplete;
    SaveManager::Instance->UpdateState();
    CheckSettings();
    if (SimController::instance) SimController::instance->autoCompleteOn = SaveManager::Instance->state.autoComplete;
}

void SettingManager::ToggleSounds(bool enable) { ToggleSounds(audioMixer, enable); }

void SettingManager::ToggleSounds(engine::AudioMixer* mixer, bool enable) {
    // Music and effects come back together, and only when the player has music on.
    const bool musicOn = !SaveManager::Instance || SaveManager::Instance->state.musicOn;
    // Only switching on can be refused; a request for silence goes through whatever the record
    // says.
    if (enable && !musicOn) return;
    engine::Debug::Log(std::string(kPrefix) + "ToggleMusic:: sound: " + TrueFalse(enable));
    if (!mixer) return;
    mixer->SetFloat("musicVol", Level(enable));
    mixer->SetFloat("sfxVol", Level(enable));
}
