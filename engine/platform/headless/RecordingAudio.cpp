/*
 * Lets SilentAudio handle each play and records it only when a nonzero voice comes back.
 */
#include "engine/platform/headless/RecordingAudio.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

int RecordingAudio::Play(const PlayRequest& request) {
    int voice = SilentAudio::Play(request);
    if (voice)
        records.push_back({request.clipName, request.source, request.group, request.gain,
                           AudioMixer::LinearToDb(request.gain)});
    return voice;
}

// Gives one name per recorded play, so an object that played twice appears twice.
std::vector<std::string> RecordingAudio::SoundNames() const {
    std::vector<std::string> names;
    names.reserve(records.size());
    for (const PlayRecord& r : records) names.push_back(r.source);
    return names;
}

}  // namespace engine
