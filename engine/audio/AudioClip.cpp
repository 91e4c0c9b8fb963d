/*
 * Loads a clip through the mixer's backend and wraps the id and length it reports in a shared
 * AudioClip.
 */
#include "engine/audio/AudioClip.h"
#include <filesystem>
#include "engine/app/Log.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string error;
    AudioBackend& backend = AudioMixer::Get().backend();
    int id = backend.LoadClip(path, error);
    if (id <= 0) {
        Debug::LogError("Audio clip could not be loaded: " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->path = path;
    // The id is the one this backend gave out, and AudioSource::Play hands it back to start a
    // voice.
    clip->id = id;
    clip->length = backend.ClipLength(id);
    return clip;
}

}  // namespace engine
