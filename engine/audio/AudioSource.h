// A sound source on an object: plays its clip through a mixer group at its volume. Engine audio
// layer. Play restarts the clip; a source stops when its object is deactivated or destroyed.
// The gain follows the mixer live while the clip plays. isPlaying is false while paused.
#pragma once
#include <string>
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool playOnAwake = false;
    std::string outputGroup = "SFX";  // "Master", "Music" or "SFX"

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // volume x the group's gain now.
    float EffectiveGain() const;

    // The mixer's per-frame pass.
    void RefreshGain();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnAttach() override;

private:
    int voice = 0;
    bool paused = false;
    float appliedGain = -1.0f;
};

}  // namespace engine
