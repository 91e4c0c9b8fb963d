// The game's audio mixer: groups "Master", "Music" and "SFX" (Music and SFX play through
// Master) with volumes in decibels, exposed as the parameters "masterVol", "musicVol" and
// "sfxVol". Engine audio layer; an engine service (AudioMixer::Get()). A source in a group plays
// at volume x 10^(group dB / 20) x 10^(master dB / 20); -80 dB or less is silent. Once a frame
// (late stage) it advances the backend's clock and gives playing voices their current gain.
// Muted (SetMuted), every group is silent without its parameter changing.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "engine/core/Engine.h"

namespace engine {

class AudioBackend;
class AudioSource;

class AudioMixer : public Engine::ServiceBase {
public:
    static constexpr float kSilentDb = -80.0f;
    static AudioMixer& Get();

    // Sets an exposed parameter; an unknown name is refused with a warning.
    bool SetFloat(const std::string& name, float decibels);
    bool GetFloat(const std::string& name, float& decibels) const;
    // Linear gain of a group, master included ("Master" alone for Master; unknown names play
    // through Master).
    float GroupGain(const std::string& group) const;

    static float DbToLinear(float decibels);
    static float LinearToDb(float gain);

    // The attached backend, or a silent one made (with a log line) when none is attached.
    AudioBackend& backend();
    void Register(const std::shared_ptr<AudioSource>& source);
    // Once a frame: the backend's clock, then live gains.
    void Update();

    // Silence for a game in the background (a hidden page, a minimised window): every group plays
    // at nothing, playing voices at once, while the parameters (the settings' volumes) stay as they
    // are, so the sound comes back at them when the game is in front again.
    void SetMuted(bool muted);
    bool muted() const { return isMuted; }

private:
    struct Parameter {
        std::string name;
        std::string group;
        float decibels;
    };
    const Parameter* Find(const std::string& name) const;
    std::vector<Parameter> parameters{{"masterVol", "Master", 0.0f}, {"musicVol", "Music", 0.0f}, {"sfxVol", "SFX", 0.0f}};
    std::vector<std::weak_ptr<AudioSource>> sources;
    AudioBackend* cachedBackend = nullptr;
    bool isMuted = false;
};

}  // namespace engine
