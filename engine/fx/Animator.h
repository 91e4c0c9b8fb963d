// An animation controller on an object: holds named clips, plays its default clip while enabled
// (an arrow's swing) and plays a clip when a trigger of its name fires. Engine fx layer. Clips
// advance in Update on scaled time; a finished clip holds its last frame. Disabling the
// animator freezes the object where it is; a trigger fired while it is disabled or inactive is
// dropped. LoadClips reads every *.json clip of a folder (content/anim/).
#pragma once
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/fx/AnimationClip.h"

namespace engine {

class Animator : public Behaviour {
public:
    std::vector<AnimationClip> clips;
    std::string defaultClip;  // played from the start each time the animator is enabled

    void AddClip(AnimationClip clip) { clips.push_back(std::move(clip)); }
    // Plays the clip named name from its start; an unknown name logs a warning.
    void SetTrigger(const std::string& name);
    const std::string& currentClip() const { return playingName; }
    float clipTime() const { return time; }
    bool isPlaying() const;

    // Adds the clips of every .json file in folder; the number read. Bad files are logged.
    int LoadClips(const std::string& folder);

    void OnEnable() override;
    void Update() override;

private:
    const AnimationClip* Find(const std::string& name) const;
    std::string playingName;
    float time = 0.0f;
};

}  // namespace engine
