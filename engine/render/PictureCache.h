// Decoded pictures kept in a cache folder, their texels packed with zstd at its fastest level:
// about as small as the PNG, and read back several times faster than the PNG inflates, so a later
// load (or run) decodes nothing. Engine render layer. The browser keeps no such folder: there
// Read finds nothing and Write writes nothing. A cached copy is keyed by the picture's real path (links followed), size and
// modification time: an edited or regenerated picture has another key and is decoded and written
// afresh; a file of another key, or cut short, is never read. Safe to call from the decoding
// worker threads.
#pragma once
#include <cstdint>
#include <string>
#include "engine/render/Texture.h"

namespace engine {

class PictureCache {
public:
    // The cache file of the picture at path in dir, with its key; false when the picture
    // cannot be looked at (then nothing is cached for it).
    static bool FileOf(const std::string& dir, const std::string& path, std::string& file, uint64_t& key);
    // The picture read back; null when there is no file of this key.
    static TexturePtr Read(const std::string& file, uint64_t key);
    static bool Write(const Texture& picture, const std::string& file, uint64_t key);
    // Deletes what earlier builds of the game kept in dir and no build reads any more: pictures
    // as raw texels and position maps unpacked (21 MB each). Returns how many files went.
    static int DropOldFiles(const std::string& dir);
};

}  // namespace engine
