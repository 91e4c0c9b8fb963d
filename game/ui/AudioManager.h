// The holder of the game's short sounds and the master volume switch of a level scene, with a
// second pair of switches (sound, vibration). Game layer; registers `instance`. Play a sound
// through Play(&AudioManager::btnClick) so the run's record names the field that played it.
#pragma once
#include <vector>
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

class AudioManager : public engine::Behaviour {
public:
    static AudioManager* instance;

    engine::Image* soundImg = nullptr;
    std::vector<engine::SpritePtr> soundSprites;  // entry 0 off, entry 1 on
    engine::Image* vibrationImg = nullptr;
    std::vector<engine::SpritePtr> vibrationSprites;
    engine::AudioSource* btnClick = nullptr;
    engine::AudioSource* startStep = nullptr;
    engine::AudioSource* stepComplete = nullptr;
    engine::AudioSource* buyItem = nullptr;
    engine::AudioSource* error = nullptr;
    engine::AudioMixer* masterAM = nullptr;  // sets "masterVol"; the finish screen dips its "musicVol"

    using SoundField = engine::AudioSource* AudioManager::*;

    void CheckSound();
    void OnClickSound();
    void OnClickVibration();

    // Plays one of the five sounds and records its field name.
    void Play(SoundField sound);
    // The same through the scene's audio manager; without one nothing plays.
    static void PlaySound(SoundField sound);
    static const char* FieldName(SoundField sound);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
