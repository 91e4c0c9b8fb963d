/*
 * Plays one clip at a time on its object. Enabling or a trigger chooses a clip by name and sets
 * the time back to zero; Update then adds scaled frame time and applies the clip. The clip is
 * looked up by name at each use, so no pointer into the clip list is kept while the list may grow.
 */
#include "engine/fx/Animator.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

const AnimationClip* Animator::Find(const std::string& name) const {
    // The first clip of a name wins; a later duplicate is not reached.
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
    if (!isActiveAndEnabled()) return;
    const AnimationClip* clip = Find(name);
    if (!clip) {
        Debug::LogWarning("Animator on '" + gameObject()->name + "' has no clip for the trigger '" + name + "'");
        return;
    }
    playingName = name;
    time = 0.0f;
    // Shows the first frame at once instead of waiting for the next Update.
    clip->Apply(*gameObject(), 0.0f);
}

bool Animator::isPlaying() const {
    const AnimationClip* clip = Find(playingName);
    return clip && (clip->loop || time < clip->length());
}

void Animator::OnEnable() {
    // Without a usable default clip, the earlier clip and its time are kept, so playback resumes
    // where it stopped.
    if (!defaultClip.empty() && Find(defaultClip)) {
        playingName = defaultClip;
        time = 0.0f;
    }
}

void Animator::Update() {
    const AnimationClip* clip = Find(playingName);
    if (!clip) return;
    // Time runs on past the clip's end; Apply does the wrapping or holding.
    time += Engine::Current().time.deltaTime;
    clip->Apply(*gameObject(), time);
}

int Animator::LoadClips(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        Debug::LogWarning("Animation folder '" + folder + "' not found");
        return 0;
    }
    std::vector<fs::path> files;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec))  // the non-throwing walk: a bad entry ends it, never the game
        if (it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified. Sorting makes the clip order repeatable, and with it which
    // duplicate name wins.
    std::sort(files.begin(), files.end());
    int read = 0;
    for (const auto& path : files) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        AnimationClip clip;
        std::string error;
        if (!AnimationClip::FromJson(text.str(), clip, error)) {
            Debug::LogError(path.string() + ": " + error);
            continue;
        }
        AddClip(std::move(clip));
        ++read;
    }
    return read;
}

}  // namespace engine
