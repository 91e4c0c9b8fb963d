// Before and after: the finish screen's picture of the grave as it was when the level began, a
// small inset that a tap shows large over the dimmed screen, beside the clean, decorated grave,
// and "Keep a picture", which saves the decorated grave as a PNG in pictures/ of the save folder.
// Game layer, progression; registers `instance` and dies with its scene. The pictures are frames
// drawn without the interface, cut to the grave; a run that draws nothing has none and the panel
// shows without them.
#pragma once
#include <string>
#include <vector>
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"

namespace engine {
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace engine

class BeforeAfter : public engine::Behaviour {
public:
    static BeforeAfter* instance;

    engine::GameObject* dirtyGraveGo = nullptr;  // shown from the level start
    engine::GameObject* cleanGraveGo = nullptr;  // shown when the level is finished
    engine::Image* beforeImg = nullptr;          // the inset
    engine::Image* afterImg = nullptr;
    engine::GameObject* keepBtnGo = nullptr;
    // Effects left out of the pictures (the step-complete sparkle bursts over the stone then).
    std::vector<engine::ParticleSystem*> effects;
    // The inset enlarged: a layer over the whole screen (dimmed, taking every touch, a tap on it
    // closes it) with the picture framed large on it, its label and a close button.
    engine::GameObject* enlargedGo = nullptr;
    engine::Image* enlargedImg = nullptr;

    static constexpr const char* kSavedText = "Picture Kept";
    static constexpr const char* kFailedText = "Picture Not Saved";

    // The level is finished and the decorated grave on show: take the after picture.
    void TakeAfter();
    // A tap on the inset opens the enlarged picture, a tap on the open one closes it.
    void OnClickInset();
    void OnClickCloseEnlarged();
    void OnClickKeepPicture();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // For the finish panel and checks.
    const engine::TexturePtr& before() const { return beforePicture; }
    const engine::TexturePtr& after() const { return afterPicture; }
    bool insetGrown() const { return grown; }
    const std::string& lastSaved() const { return savedPath; }
    // The first free name in folder for the level: "level-07-1.png", then "-2" and on.
    static std::string FreePictureName(const std::string& folder, const std::string& level);
    // Where the grave lies in the frame (rendering pixels, a margin for decorations around it).
    static engine::TexelRect GraveOnScreen(engine::GameObject* grave, int frameWidth, int frameHeight);

private:
    void TakePicture(engine::GameObject* grave, engine::TexturePtr BeforeAfter::*into);
    void Show(engine::Image* img, const engine::TexturePtr& picture);
    static void Fail(const std::string& why);

    engine::TexturePtr beforePicture;
    engine::TexturePtr afterPicture;
    bool grown = false;
    std::string savedPath;
};
