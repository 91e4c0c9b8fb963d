// A sound loaded through the engine's audio backend: its name (the file's stem), its length and
// the backend's id for it. Engine audio layer. Clips are shared assets (shared_ptr).
#pragma once
#include <memory>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    std::string path;
    int id = 0;
    float length = 0.0f;  // seconds

    // The clip, or null with a log line naming the file.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
