// A short authored animation: keyframe tracks on an object's uniform scale, rotation about z,
// colour alpha (its image or text label, or its canvas group) and anchored position, sampled
// linearly. Engine fx layer. Built in code (Pop, Fade, Swing) or read from JSON:
//   {"name": "pop", "loop": false, "tracks": [{"property": "scale", "keys": [[0, 1], [0.15, 1.2], [0.3, 1]]}]}
// with properties "scale", "rotationZ", "alpha", "anchoredX", "anchoredY"; keys are [seconds, value].
#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct AnimationClip {
    enum class Property { Scale, RotationZ, Alpha, AnchoredX, AnchoredY };
    struct Key {
        float time;
        float value;
    };
    struct Track {
        Property property;
        std::vector<Key> keys;  // in time order
        float Sample(float t) const;
    };

    std::string name;
    bool loop = false;
    std::vector<Track> tracks;

    float length() const;  // the last key's time over all tracks
    // Applies every track at time t (wrapped when looping, held at the end otherwise).
    void Apply(GameObject& target, float t) const;

    // Scale 1 -> peak -> 1.
    static AnimationClip Pop(const std::string& name = "pop", float seconds = 0.3f, float peak = 1.2f);
    // Alpha from -> to.
    static AnimationClip Fade(const std::string& name = "fade", float seconds = 0.5f, float from = 1.0f, float to = 0.0f);
    // A looping swing of the rotation about z between two angles (an arrow over a dial).
    static AnimationClip Swing(const std::string& name = "swing", float fromDegrees = 30.0f, float toDegrees = 150.0f,
                               float secondsPerSweep = 1.0f);
    // Reads a clip; false with error naming the entry and field when the text is not a clip.
    static bool FromJson(const std::string& text, AnimationClip& clip, std::string& error);
};

}  // namespace engine
