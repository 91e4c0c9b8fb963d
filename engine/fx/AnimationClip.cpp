/*
 * Samples keyframe tracks at a given time and writes the values straight onto a game object's
 * components. Apply wraps or passes on the time, asks each track for its value and stores it by
 * property; the clip keeps no playback state, so one clip can serve several objects. The factories
 * and the JSON reader both build plain track lists, whose keys must be in time order for sampling
 * to work.
 */
#include "engine/fx/AnimationClip.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Outside the keyed range the first or last value is held; a track without keys gives 0.
float AnimationClip::Track::Sample(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two checks above guarantee that it exists and has a
    // key before it. With keys (0, 1) and (0.15, 1.2), t = 0.075 lies halfway and gives 1.1.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float f = span > 0.0f ? (t - lo->time) / span : 1.0f;
    return lo->value + (hi->value - lo->value) * f;
}

float AnimationClip::length() const {
    float len = 0.0f;
    for (const Track& tr : tracks)
        if (!tr.keys.empty()) len = std::max(len, tr.keys.back().time);
    return len;
}

void AnimationClip::Apply(GameObject& target, float t) const {
    float len = length();
    // For a looping clip of length 2, t = 2.5 samples at 0.5 and t = 2 samples at 0 again. Other
    // clips keep t as it is, and Sample holds the last value.
    if (loop && len > 0.0f) t = std::fmod(std::max(t, 0.0f), len);
    Transform* tf = target.transform();
    // Tracks are applied in list order, so when two drive the same property the later one wins.
    for (const Track& tr : tracks) {
        float v = tr.Sample(t);
        switch (tr.property) {
            case Property::Scale: tf->localScale = glm::vec3(v); break;
            case Property::RotationZ: {
                // The x and y angles are read back and written again, so that the track replaces z
                // alone.
                glm::vec3 e = tf->localEulerAngles();
                tf->SetLocalEulerAngles({e.x, e.y, v});
                break;
            }
            case Property::Alpha:
                // A canvas group takes the alpha by itself; the object's graphics then keep their
                // own colour alpha.
                if (auto* group = target.GetComponent<CanvasGroup>()) {
                    group->alpha = v;
                } else {
                    for (Graphic* g : target.GetComponents<Graphic>()) g->color.a = v;
                }
                break;
            case Property::AnchoredX:
                // An object without a RectTransform simply ignores the track.
                if (auto* rt = target.GetComponent<RectTransform>()) rt->anchoredPosition.x = v;
                break;
            case Property::AnchoredY:
                if (auto* rt = target.GetComponent<RectTransform>()) rt->anchoredPosition.y = v;
                break;
        }
    }
}

AnimationClip AnimationClip::Pop(const std::string& name, float seconds, float peak) {
    AnimationClip c;
    c.name = name;
    c.tracks.push_back({Property::Scale, {{0.0f, 1.0f}, {seconds * 0.5f, peak}, {seconds, 1.0f}}});
    return c;
}

AnimationClip AnimationClip::Fade(const std::string& name, float seconds, float from, float to) {
    AnimationClip c;
    c.name = name;
    c.tracks.push_back({Property::Alpha, {{0.0f, from}, {seconds, to}}});
    return c;
}

AnimationClip AnimationClip::Swing(const std::string& name, float fromDegrees, float toDegrees, float secondsPerSweep) {
    AnimationClip c;
    c.name = name;
    c.loop = true;
    // The last key repeats the first angle, so the wrap shows no jump. The clip lasts two sweeps:
    // with the defaults, 1.5 s is halfway back, at 90 degrees.
    c.tracks.push_back({Property::RotationZ,
                        {{0.0f, fromDegrees}, {secondsPerSweep, toDegrees}, {2.0f * secondsPerSweep, fromDegrees}}});
    return c;
}

// Builds the result in a local clip and moves it out at the very end, so a failed read leaves the
// caller's clip untouched and sets error.
bool AnimationClip::FromJson(const std::string& text, AnimationClip& clip, std::string& error) {
    // The false argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    AnimationClip c;
    if (!j.contains("name") || !j["name"].is_string()) {
        error = "field 'name' missing or not a string";
        return false;
    }
    c.name = j["name"].get<std::string>();
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            error = "clip '" + c.name + "': field 'loop' is not true or false";
            return false;
        }
        c.loop = j["loop"].get<bool>();
    }
    if (!j.contains("tracks") || !j["tracks"].is_array()) {
        error = "clip '" + c.name + "': field 'tracks' missing or not a list";
        return false;
    }
    static const std::pair<const char*, Property> kProps[] = {{"scale", Property::Scale},
                                                               {"rotationZ", Property::RotationZ},
                                                               {"alpha", Property::Alpha},
                                                               {"anchoredX", Property::AnchoredX},
                                                               {"anchoredY", Property::AnchoredY}};
    for (size_t i = 0; i < j["tracks"].size(); ++i) {
        const auto& tj = j["tracks"][i];
        std::string where = "clip '" + c.name + "' track " + std::to_string(i);
        if (!tj.is_object() || !tj.contains("property") || !tj["property"].is_string()) {
            error = where + ": field 'property' missing";
            return false;
        }
        std::string prop = tj["property"].get<std::string>();
        const auto* found = std::find_if(std::begin(kProps), std::end(kProps), [&](const auto& p) { return prop == p.first; });
        if (found == std::end(kProps)) {
            error = where + ": unknown property '" + prop + "'";
            return false;
        }
        Track tr{found->second, {}};
        // An empty key list is refused because it would sample as 0, which for scale would shrink
        // the object to nothing.
        if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) {
            error = where + ": field 'keys' missing or empty";
            return false;
        }
        for (const auto& k : tj["keys"]) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) {
                error = where + ": a key is not [seconds, value]";
                return false;
            }
            float time = k[0].get<float>();
            // Sample's binary search relies on this order. Equal times are accepted and make a
            // step from one value to the next; NaN and infinity are refused because they would
            // break the comparisons or the interpolation.
            if (!std::isfinite(time) || (!tr.keys.empty() && time < tr.keys.back().time)) {
                error = where + ": key times must rise";
                return false;
            }
            tr.keys.push_back({time, k[1].get<float>()});
        }
        c.tracks.push_back(std::move(tr));
    }
    clip = std::move(c);
    return true;
}

}  // namespace engine
