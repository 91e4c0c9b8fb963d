/*
 * Pictures of the grave travel one path here: TakePicture hides the interface and effects and asks
 * for a frame, and the callback restores them, crops the frame to the grave's projected bounds,
 * stores the texture and hands it to Show. Start sends the dirty grave down that path and
 * TakeAfter the clean one, so each picture arrives some time after the call that asked for it. The
 * inset handlers share the grown flag, and keeping a picture needs the after picture to have
 * arrived.
 */
#include "game/progression/BeforeAfter.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include "engine/app/FrameGrab.h"
#include "engine/app/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/state/SaveManager.h"
#include "game/ui/AudioManager.h"
#include "game/ui/MsgPopup.h"
#include "publisher/NorvaCore.h"

using namespace engine;

BeforeAfter* BeforeAfter::instance = nullptr;

void BeforeAfter::Awake() { instance = this; }

// A later instance may already have registered itself in Awake, so the pointer is cleared only if
// it is still this one.
void BeforeAfter::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Everything starts hidden, and the images and the keep button appear from the frame callback once
// there is a picture to show.
void BeforeAfter::Start() {
    if (afterImg) afterImg->gameObject()->SetActive(false);
    if (beforeImg) beforeImg->gameObject()->SetActive(false);
    if (keepBtnGo) keepBtnGo->SetActive(false);
    if (enlargedGo) enlargedGo->SetActive(false);
    TakePicture(dirtyGraveGo, &BeforeAfter::beforePicture);
}

void BeforeAfter::TakeAfter() { TakePicture(cleanGraveGo, &BeforeAfter::afterPicture); }

// Projects the eight corners of the mesh's bounding box and takes the rectangle around them,
// scaled from the camera's pixel size to the frame's. Returns an empty rectangle without a camera
// or a mesh with vertices.
TexelRect BeforeAfter::GraveOnScreen(GameObject* grave, int frameWidth, int frameHeight) {
    Camera* camera = Camera::main();
    auto* filter = grave ? grave->GetComponent<MeshFilter>() : nullptr;
    if (!camera || !filter || !filter->mesh() || filter->mesh()->positions.empty()) return {};
    const Mesh& mesh = *filter->mesh();
    const glm::vec2 size = camera->pixelSize();
    const float sx = static_cast<float>(frameWidth) / std::max(1.0f, size.x);
    const float sy = static_cast<float>(frameHeight) / std::max(1.0f, size.y);
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    // The bits of i choose minimum or maximum per axis: i = 5 (binary 101) takes maximum x,
    // minimum y and maximum z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x, i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                               i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
        const glm::vec3 p = camera->WorldToScreenPoint(grave->transform()->TransformPoint(corner));
        // A corner level with or behind the camera has no usable screen position, so the whole
        // measurement is given up.
        if (p.z <= 0.0f) return {};
        x0 = std::min(x0, p.x * sx);
        x1 = std::max(x1, p.x * sx);
        y0 = std::min(y0, p.y * sy);
        y1 = std::max(y1, p.y * sy);
    }
    // Room around the stone for the flowers and candles on and before it.
    const float mx = (x1 - x0) * 0.12f, my = (y1 - y0) * 0.12f;
    // With x from 100 to 300 the margin is 24, giving 76 to 324.
    return {static_cast<int>(x0 - mx), static_cast<int>(y0 - my), static_cast<int>(x1 + mx), static_cast<int>(y1 + my)};
}

void BeforeAfter::TakePicture(GameObject* grave, TexturePtr BeforeAfter::*into) {
    // This must return before anything is hidden, because only the grab's callback brings the
    // interface and effects back.
    if (!grave || !FrameGrab::Get().drawsFrames) return;
    // The grave alone: the interface is left out of the frame the picture is taken from, and put
    // back as soon as the frame is in.
    // Only the canvases stop drawing: nothing under them is switched off and on.
    std::vector<Ref<Canvas>> hidden;
    for (Canvas* canvas : CanvasSystem::Get().RootCanvases(false)) {
        canvas->SetEnabled(false);
        hidden.emplace_back(canvas);
    }
    // The effects are drawn see-through for that frame; they go on playing.
    std::vector<std::pair<Ref<ParticleSystem>, float>> faded;
    for (ParticleSystem* fx : effects)
        if (fx) {
            // The alpha is saved before it is zeroed. List each effect once: a second entry would
            // save 0 and restore that last.
            faded.emplace_back(fx, fx->startColor.a);
            fx->startColor.a = 0.0f;
        }
    Ref<BeforeAfter> self(this);
    Ref<GameObject> graveRef(grave);
    FrameGrab::Get().Request([self, graveRef, hidden, faded, into](TexturePtr frame) {
        // Restoring comes before the checks on self and frame, so the interface returns even if
        // this component is gone or the grab failed.
        for (const Ref<Canvas>& canvas : hidden)
            if (Canvas* c = canvas.Get()) c->SetEnabled(true);
        for (const auto& [fx, alpha] : faded)
            if (ParticleSystem* p = fx.Get()) p->startColor.a = alpha;
        BeforeAfter* me = self.Get();
        if (!me || !frame) return;
        const TexelRect at = GraveOnScreen(graveRef.Get(), frame->width, frame->height);
        me->*into = CropTexture(*frame, at);
        if (into == &BeforeAfter::beforePicture) me->Show(me->beforeImg, me->beforePicture);
        else me->Show(me->afterImg, me->afterPicture);
        // Still hidden after the before picture, since afterPicture is null until TakeAfter's
        // frame arrives.
        if (me->keepBtnGo) me->keepBtnGo->SetActive(me->afterPicture != nullptr);
    });
}

void BeforeAfter::Show(Image* img, const TexturePtr& picture) {
    if (!img) return;
    img->gameObject()->SetActive(picture != nullptr);
    if (!picture) return;
    img->sprite = Sprite::Create(picture);
    img->preserveAspect = true;
}

void BeforeAfter::OnClickInset() {
    if (!beforeImg) return;
    AudioManager::PlaySound(&AudioManager::btnClick);
    grown = !grown;
    if (grown && enlargedImg) {
        enlargedImg->sprite = beforeImg->sprite;
        enlargedImg->preserveAspect = true;
    }
    if (enlargedGo) enlargedGo->SetActive(grown);
}

void BeforeAfter::OnClickCloseEnlarged() {
    // A close while nothing is enlarged does nothing and plays no click.
    if (!grown) return;
    AudioManager::PlaySound(&AudioManager::btnClick);
    grown = false;
    if (enlargedGo) enlargedGo->SetActive(false);
}

// Gaps are filled: with -1 and -3 present the result ends in -2. If the lookup itself fails,
// exists returns false and the current name is returned, so an unreadable folder cannot loop
// forever.
std::string BeforeAfter::FreePictureName(const std::string& folder, const std::string& level) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string name = "level-" + level + "-" + std::to_string(n) + ".png";
        if (!std::filesystem::exists(std::filesystem::path(folder) / name, ec)) return name;
    }
}

void BeforeAfter::OnClickKeepPicture() {
    if (!afterPicture) return Fail("there is no picture of the grave");
    const std::string& saveDir = norva::NorvaCore::DataDirectory();
    if (saveDir.empty()) return Fail("the game has no save folder");
    const std::filesystem::path folder = std::filesystem::path(saveDir) / "pictures";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot make " + folder.string() + ": " + ec.message());
    const SaveState* s = SaveManager::Instance ? &SaveManager::Instance->state : nullptr;
    // The bonus index counts from 0, so index 2 gives "special-03"; without a save manager the
    // level reads "00".
    char level[32];
    if (s && s->isBonusLevel) std::snprintf(level, sizeof level, "special-%02d", s->selectedBonusLev + 1);
    else std::snprintf(level, sizeof level, "%02d", s ? s->playerLevel : 0);
    // A name another run takes between the look and the write fails the exclusive create: look again.
    auto* writer = engine::Engine::HasCurrent() ? engine::Engine::Current().Service<engine::ImageLoader>() : nullptr;
    if (!writer) return Fail("the game has no picture writer");
    std::string error;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string path = (folder / FreePictureName(folder.string(), level)).string();
        if (writer->SavePng(*afterPicture, path, error)) {
            // Recorded as soon as the file is written, whatever the offer below answers.
            savedPath = path;
            // Kept only once it is the player's: a page's files are out of their reach until it is
            // downloaded or shared, which may be answered frames later, after this screen has gone.
            engine::Engine::Current().platform->OfferFile(path, "image/png", [path](bool reached, const std::string& why) {
                if (!reached) return Fail(why);
                Debug::Log("BeforeAfter: the picture was kept in " + path);
                AudioManager::PlaySound(&AudioManager::buyItem);
                if (MsgPopup::instance) MsgPopup::instance->ShowMsg(kSavedText);
            });
            return;
        }
        // With no file at that path the failure was not a name clash, so another name would not
        // help.
        if (!std::filesystem::exists(path, ec)) break;
    }
    Fail(error);
}

// Static, so the offer's callback can report a failure without a live BeforeAfter.
void BeforeAfter::Fail(const std::string& why) {
    Debug::LogWarning("BeforeAfter: the picture was not kept: " + why);
    AudioManager::PlaySound(&AudioManager::error);
    if (MsgPopup::instance) MsgPopup::instance->ShowMsg(kFailedText);
}
