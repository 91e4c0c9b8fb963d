/*
 * Carries the sound and vibration choices of the live player record out to the scene, and plays
 * the short sounds. CheckSound does the carrying: it sets the switch pictures, the master volume
 * and the flag on Scrape, on enabling and after each click. Playing goes through a pointer to the
 * field, so one value selects both the source to play and the name to record.
 */
#include "game/ui/AudioManager.h"
#include "engine/app/Log.h"
#include "game/cleaning/Scrape.h"
#include "game/state/SaveManager.h"
#include "game/ui/PresentationRecord.h"

AudioManager* AudioManager::instance = nullptr;

namespace {
void ShowSwitch(engine::Image* image, const std::vector<engine::SpritePtr>& sprites, bool on, const char* what) {
    if (!image) return;
    // Both entries must exist before indexing, since `on` picks 1 and off picks 0; a shorter list
    // leaves the picture as it was.
    if (sprites.size() < 2) {
        engine::Debug::LogError(std::string("AudioManager:: ") + what + " needs two pictures (off, on)");
        return;
    }
    image->sprite = sprites[on ? 1 : 0];
}
}  // namespace

void AudioManager::Awake() { instance = this; }

void AudioManager::OnDestroy() {
    // Another manager may have registered since, and its registration must survive the end of this
    // one.
    if (instance == this) instance = nullptr;
}

void AudioManager::OnEnable() { CheckSound(); }

void AudioManager::CheckSound() {
    if (!SaveManager::Instance) return;
    const SaveState& state = SaveManager::Instance->state;
    ShowSwitch(soundImg, soundSprites, state.soundOn, "soundSprites");
    // The mixer works in decibels: 0 leaves the level unchanged and kSilentDb stands for off.
    if (masterAM) masterAM->SetFloat("masterVol", state.soundOn ? 0.0f : engine::AudioMixer::kSilentDb);
    ShowSwitch(vibrationImg, vibrationSprites, state.vibrationOn, "vibrationSprites");
    if (Scrape::instance) Scrape::instance->vibrationOn = state.vibrationOn;
}

// These two change the live record only; the next save by any screen stores them.
void AudioManager::OnClickSound() {
    if (!SaveManager::Instance) return;
    SaveManager::Instance->state.soundOn = !SaveManager::Instance->state.soundOn;
    CheckSound();
}

void AudioManager::OnClickVibration() {
    if (!SaveManager::Instance) return;
    SaveManager::Instance->state.vibrationOn = !SaveManager::Instance->state.vibrationOn;
    CheckSound();
}

// A sound field added to the class needs its line here too, or its plays are recorded as "?".
const char* AudioManager::FieldName(SoundField sound) {
    if (sound == &AudioManager::btnClick) return "btnClick";
    if (sound == &AudioManager::startStep) return "startStep";
    if (sound == &AudioManager::stepComplete) return "stepComplete";
    if (sound == &AudioManager::buyItem) return "buyItem";
    if (sound == &AudioManager::error) return "error";
    return "?";
}

void AudioManager::Play(SoundField sound) {
    if (!sound) return;
    // Recorded before the source is looked at, so a sound whose field is unset still appears in
    // the record.
    PresentationRecord::AddSound(FieldName(sound));
    if (engine::AudioSource* source = this->*sound) source->Play();
}

void AudioManager::PlaySound(SoundField sound) {
    if (instance) instance->Play(sound);
}
