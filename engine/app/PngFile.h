// Writes a texture as a PNG file (8-bit RGBA, Paeth-filtered rows in one deflate block of the
// fixed codes: no compression library needed, files a little larger than a library's). Engine
// app layer. Never replaces a file: a name already taken fails.
#pragma once
#include <string>
#include "engine/render/Texture.h"

namespace engine {

// True when the whole file was written; else false with error saying why (a half-written file
// is removed).
bool WritePngFile(const Texture& picture, const std::string& path, std::string& error);

}  // namespace engine
