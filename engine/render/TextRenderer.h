// Turns a line of text into a texture of white glyphs on transparent texels, which the interface
// tints with its colour. Engine render layer; the platform backends implement it with SDL2_ttf.
// Attach one to the engine with Engine::AddService; without one, labels draw nothing.
#pragma once
#include <string>
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace engine {

class TextRenderer : public Engine::ServiceBase {
public:
    // pixelSize is the font's height in target pixels; wrapWidth > 0 wraps lines at that width.
    virtual TexturePtr Render(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth) = 0;
    // Where each wrapped line sits in the block's width: a centred label's shorter lines are
    // centred under its longest, not left against its edge.
    enum class LineAlign { Left, Centre, Right };
    // The same with the wrapped lines placed by align; a renderer that cannot place them draws
    // them from the left.
    virtual TexturePtr RenderAligned(const std::string& fontFile, int pixelSize, const std::string& utf8, int wrapWidth,
                                     LineAlign align) {
        (void)align;
        return Render(fontFile, pixelSize, utf8, wrapWidth);
    }
};

// Reads picture files (PNG) into textures and writes them back; the platform backends implement it with SDL2_image.
class ImageLoader : public Engine::ServiceBase {
public:
    // The texture, or null with a log line naming the file.
    virtual TexturePtr Load(const std::string& path) = 0;
    // The same without the log line, error saying what went wrong; safe on any thread when
    // DecodesOnAnyThread() says so (a scene's pictures are then decoded side by side).
    virtual TexturePtr Decode(const std::string& path, std::string& error) {
        error.clear();
        return Load(path);
    }
    virtual bool DecodesOnAnyThread() const { return false; }
    // Writes the texture as a PNG file that must not exist yet (a picture already kept is never
    // written over); false with error saying why, and no half-written file left behind.
    virtual bool SavePng(const Texture& picture, const std::string& path, std::string& error) {
        (void)picture;
        error = "cannot write " + path + ": this platform writes no pictures";
        return false;
    }
};

}  // namespace engine
