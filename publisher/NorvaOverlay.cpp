#include "publisher/NorvaOverlay.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "publisher/NorvaStandIn.h"

namespace norva {

namespace {
using engine::GameObject;
using engine::RectTransform;

// The dim layer's alpha of 0.75 lets a quarter of the game show through behind a dialog, while the
// ad background is opaque and hides it.
const glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.75f};
const glm::vec4 kAdBackground{0.10f, 0.12f, 0.22f, 1.0f};
const glm::vec4 kPanel{0.96f, 0.95f, 0.92f, 1.0f};
const glm::vec4 kButton{0.20f, 0.42f, 0.30f, 1.0f};  // deep enough for its white words
const glm::vec4 kDarkText{0.12f, 0.12f, 0.12f, 1.0f};
const glm::vec4 kLightText{1.0f, 1.0f, 1.0f, 1.0f};

// The root is marked to outlive scene loads, so a screen does not vanish when the game changes
// level under it.
GameObject* Root(const std::string& name, int sortOrder) {
    GameObject* root = GameObject::Create(name);
    root->DontDestroyOnLoad();
    root->AddComponent<engine::Canvas>()->sortingOrder = sortOrder;
    return root;
}

// Where the two anchors are equal, size is the real size; where they differ, it is added to the
// parent's span. A width of -120 between anchors 0 and 1 therefore leaves 60 units free on each
// side.
RectTransform* Place(GameObject* go, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size,
                     glm::vec2 pivot = {0.5f, 0.5f}) {
    // An existing rectangle is reused, so placing an object again moves it instead of adding a
    // second component.
    RectTransform* rect = go->GetComponent<RectTransform>();
    if (!rect) rect = go->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    rect->pivot = pivot;
    return rect;
}

// A full-size picture that also keeps the finger from the game below.
engine::Image* Backdrop(GameObject* parent, const std::string& name, glm::vec4 color) {
    GameObject* go = GameObject::Create(name, parent->transform());
    Place(go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    return image;
}

// The font is read once, when the label is made, so a later SetFontFile does not reach labels
// already built. The caller still has to place the label.
engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, int fontSize, glm::vec4 color,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* label = go->AddComponent<engine::Text>();
    label->text = text;
    label->font = NorvaStandIn::Get().fontFile;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

// The face image sits on the button object itself and the words on a child named "label".
// BuildDialog relies on both when it restyles a button.
engine::Button* MakeButton(GameObject* parent, const std::string& name, const std::string& text,
                           std::function<void()> onClick, glm::vec4 color = kButton) {
    GameObject* go = GameObject::Create(name, parent->transform());
    go->AddComponent<engine::Image>()->color = color;
    auto* button = go->AddComponent<engine::Button>();
    button->onClick.Bind(std::move(onClick));
    Place(Label(go, "label", text, 48, kLightText)->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    return button;
}
}  // namespace

// The countdown text and close button must stay direct children of the root under these names,
// because UpdateAd searches only that level. The button starts active, so the caller has to run
// UpdateAd to hide it during the delay.
GameObject* NorvaOverlay::BuildAd(const std::string& title, std::function<void()> onClose) {
    GameObject* root = Root("NorvaAdOverlay", kSortOrder);
    Backdrop(root, "background", kAdBackground);
    Place(Label(root, "titleText", title, 72, kLightText)->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 120}, {-120, 200});
    Place(Label(root, "bodyText", "Your game goes on when the ad is over.", 44, kLightText)->gameObject(), {0, 0.5f},
          {1, 0.5f}, {0, -60}, {-160, 160});
    // With its pivot on the left edge, the text starts 60 units in from the left and stays there
    // as the countdown changes length.
    Place(Label(root, "countdownText", "", 44, kLightText, engine::TextAnchor::MiddleLeft)->gameObject(), {0, 1}, {0, 1},
          {60, -90}, {600, 100}, {0, 0.5f});
    Place(MakeButton(root, "closeBtn", "X", std::move(onClose), {0.35f, 0.35f, 0.40f, 1.0f})->gameObject(), {1, 1},
          {1, 1}, {-100, -100}, {140, 140});
    return root;
}

// A null ad is ignored. The countdown is written on each call, but the close button is switched
// only when its state differs, which avoids needless SetActive calls.
void NorvaOverlay::UpdateAd(GameObject* ad, const std::string& countdown, bool closable) {
    if (!ad) return;
    for (int i = 0; i < ad->transform()->childCount(); ++i) {
        GameObject* child = ad->transform()->GetChild(i)->gameObject();
        if (child->name == "countdownText") {
            if (auto* text = child->GetComponent<engine::Text>()) text->text = countdown;
        } else if (child->name == "closeBtn" && child->activeSelf() != closable) {
            child->SetActive(closable);
        }
    }
}

GameObject* NorvaOverlay::BuildDialog(const std::string& name, const std::string& title, const std::string& body,
                                      std::vector<DialogButton> buttons) {
    // One below the ad, so an ad covers an open dialog, in line with the back key reaching the ad
    // first.
    GameObject* root = Root(name, kSortOrder - 1);
    Backdrop(root, "dim", kDim);
    const float buttonHeight = 140.0f, gap = 30.0f;
    // Each button adds 170 units, so two buttons make a panel 760 high: 420 + 2 * (140 + 30).
    const float panelHeight = 420.0f + static_cast<float>(buttons.size()) * (buttonHeight + gap);
    // In the game's look when it gave one: its frame, its button faces, its fonts and ink.
    const NorvaCore::DialogLook& look = NorvaStandIn::Get().dialogLook;
    GameObject* panel = GameObject::Create("panel", root->transform());
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, panelHeight});
    auto* face = panel->AddComponent<engine::Image>();
    face->sprite = look.frame;
    // A framed panel is tinted white so the picture keeps its own colours; without a frame the
    // plain panel colour fills it.
    face->color = look.frame ? glm::vec4(1.0f) : kPanel;
    // The game's ink is used only along with its frame; on the plain panel the dark text stays,
    // whatever ink was set.
    const glm::vec4 ink = look.frame ? look.ink : kDarkText;
    engine::Text* titleText = Label(panel, "titleText", title, 60, ink);
    if (!look.titleFont.empty()) titleText->font = look.titleFont;
    Place(titleText->gameObject(), {0, 1}, {1, 1}, {0, -105}, {-120, 110});
    Place(Label(panel, "bodyText", body, 44, ink, engine::TextAnchor::UpperCenter)->gameObject(), {0, 1}, {1, 1},
          {0, -250}, {-140, 160});
    // Buttons are stacked from the bottom up, so the list is walked backwards to leave its first
    // entry on top. With two buttons, y is 100 and then 270, which puts their centres 150 and 320
    // above the panel's bottom edge.
    float y = gap + buttonHeight * 0.5f;
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        // The callback is moved out of this function's own copy of the list, so that entry must
        // not be used for a press afterwards.
        engine::Button* button = MakeButton(panel, it->name, it->label, std::move(it->onClick));
        if (look.button) {
            auto* buttonFace = button->GetComponent<engine::Image>();
            buttonFace->sprite = look.button;
            buttonFace->color = glm::vec4(1.0f);
            // The button picture does not depend on the frame: either can be set alone, and the
            // words take buttonInk only when there is a button picture.
            if (engine::Transform* label = button->transform()->Find("label"))
                if (auto* words = label->gameObject()->GetComponent<engine::Text>()) {
                    words->color = look.buttonInk;
                    if (!look.titleFont.empty()) words->font = look.titleFont;
                }
        }
        Place(button->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, y + gap + 20.0f}, {look.button ? 600.0f : 760.0f, buttonHeight});
        y += buttonHeight + gap;
    }
    return root;
}

// Drawn below dialogs and ads, and built without a backdrop, so the game above the strip stays
// uncovered.
GameObject* NorvaOverlay::BuildBanner(int height, std::function<void()> onTap) {
    GameObject* root = Root("NorvaBanner", kSortOrder - 2);
    GameObject* strip = GameObject::Create("strip", root->transform());
    // The pivot on the bottom edge makes the strip grow upwards from the screen's edge: a height
    // of 150 covers units 0 to 150.
    Place(strip, {0, 0}, {1, 0}, {0, 0}, {0, static_cast<float>(height)}, {0.5f, 0});
    strip->AddComponent<engine::Image>()->color = {0.93f, 0.93f, 0.93f, 1.0f};
    strip->AddComponent<engine::Button>()->onClick.Bind(std::move(onTap));
    Place(Label(strip, "label", "Ad  |  Your banner here", 40, kDarkText)->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    return root;
}

}  // namespace norva
