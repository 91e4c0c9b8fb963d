// The layout check on small scenes drawn by the headless backend: each rule is shown by one scene
// that breaks it, next to scenes that read well and must pass.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"

using namespace engine;

namespace {

const glm::vec4 kCream{0.98f, 0.96f, 0.93f, 1.0f};
const glm::vec4 kDark{0.20f, 0.14f, 0.10f, 1.0f};

// A canvas over a mid-grey screen, drawn at half the reference size to keep the test quick.
struct Drawn {
    // The order of these members matters: they are destroyed from last to first, so the backend
    // goes before the engine it was initialised with.
    Engine engine;
    std::unique_ptr<Backend> backend = MakeHeadlessBackend();
    Transform* canvas = nullptr;
    std::string error;

    Drawn() {
        // On failure the canvas stays null, so no builder may run on this scene; the test checks
        // error before it calls one.
        if (!backend->Init(engine, error)) return;
        engine.screen.renderWidth = 540;
        engine.screen.renderHeight = 960;
        // Words() picks no font of its own, so each text here relies on this default.
        CanvasSystem::Get().defaultFont = gamescenes::ContentPath("fonts/DejaVuSans-Bold.ttf");
        canvas = GameObject::Create("Canvas")->AddComponent<Canvas>()->transform();
        // Created first, so it lies behind everything a case adds. Positions on the canvas count
        // from its middle: x runs from -540 to 540 and y from -960 to 960.
        Image* back = Box("back", canvas, {0, 0}, {1080, 1920}, {0.5f, 0.5f, 0.5f, 1.0f});
        back->rectTransform()->StretchToParent();
    }
    // A plain rectangle centred at a point of its parent (canvas units, origin at its middle).
    Image* Box(const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size, glm::vec4 colour) {
        // The names of the object and its parents make up the path a problem reports, and later
        // siblings draw over earlier ones, so a case's order of calls is part of what it tests.
        GameObject* go = GameObject::Create(name, parent);
        auto* image = go->AddComponent<Image>();
        image->color = colour;
        image->rectTransform()->anchoredPosition = at;
        image->rectTransform()->sizeDelta = size;
        return image;
    }
    Text* Words(const std::string& name, Transform* parent, const std::string& words, glm::vec2 at, glm::vec2 box,
                glm::vec4 colour, int size = 60) {
        GameObject* go = GameObject::Create(name, parent);
        auto* text = go->AddComponent<Text>();
        text->text = words;
        text->fontSize = size;
        text->color = colour;
        text->alignment = TextAnchor::MiddleCenter;
        // Without wrapping, long words stay on one line and can run past their box, which the case
        // of words leaving their panel needs.
        text->wrap = false;
        text->rectTransform()->anchoredPosition = at;
        text->rectTransform()->sizeDelta = box;
        return text;
    }
    // Spans x from -400 to 400 and y from -200 to 200 on the canvas; the cases choose their
    // overlaps from these edges.
    Transform* Panel() { return Box("panel", canvas, {0, 0}, {800, 400}, kCream)->transform(); }
    // A card with a name in a list 300 units tall that masks it, its middle at y in the list.
    void CardInList(float y) {
        // The mask keeps y from -150 to 150. With the card at 150 the name's box spans 100 to 200,
        // so the mask's edge cuts it through the middle; at 500 the card spans 400 to 600 and
        // nothing of it is left to see.
        Image* view = Box("view", canvas, {0, 0}, {600, 300}, kCream);
        view->gameObject()->AddComponent<RectMask2D>();
        Transform* card = Box("card", view->transform(), {0, y}, {500, 200}, {0.9f, 0.85f, 0.75f, 1.0f})->transform();
        Words("name", card, "Iron brush", {0, 0}, {480, 100}, kDark);
    }
    // A picture of the scene, one world unit square, before a camera at the origin: at 5 units
    // away it is about 330 canvas units across, its middle at canvas (0, 0) when at is (0, 0).
    void ScenePicture(const std::string& name, glm::vec2 at) {
        // A case may place several pictures, so a camera is created only while there is no main
        // one.
        if (!Camera::main()) GameObject::Create("Main Camera")->AddComponent<Camera>();
        auto picture = std::make_shared<Texture>(100, 100, Rgba{90, 90, 100, 255});
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, 5.0f});
        go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(picture);
    }
    // A cream panel whose picture has a purple frame a tenth of its size deep on every edge.
    Transform* FramedPanel(glm::vec2 size) {
        auto picture = std::make_shared<Texture>(60, 60, Rgba{107, 74, 142, 255});
        // Pixels 6 to 53 of 60 turn cream, leaving 6 purple on each side. Stretched over a 900 by
        // 200 panel, the frame is 90 units deep at the left and right and 20 at the top and
        // bottom.
        for (int y = 6; y < 54; ++y)
            for (int x = 6; x < 54; ++x) picture->At(x, y) = {245, 241, 232, 255};
        Image* panel = Box("framed", canvas, {0, 0}, size, {1, 1, 1, 1});
        panel->sprite = Sprite::Create(picture);
        return panel->transform();
    }

    std::vector<LayoutProblem> Check() {
        // Both pictures come from this one draw list, so they differ only by the texts: the bare
        // one shows what lies behind the words. Each must be captured before the next Present, and
        // CheckLayout takes the full frame first, then the bare one.
        const DrawList& list = RenderSystem::Get().BuildFrame();
        backend->Present(WithoutTexts(list));
        TexturePtr bare = backend->CaptureFrame();
        backend->Present(list);
        TexturePtr frame = backend->CaptureFrame();
        return CheckLayout(list, *frame, *bare);
    }
};

std::string Listed(const std::vector<LayoutProblem>& problems) {
    std::string out;
    for (const LayoutProblem& p : problems) out += "\n  " + p.path + ": " + p.rule + " (" + p.detail + ")";
    // The leading space makes the failure message read "found: none".
    return out.empty() ? " none" : out;
}

struct Case {
    const char* name;
    std::function<void(Drawn&)> build;
    const char* rule;  // null: the scene reads well
    const char* path;  // the element the problem names
};

}  // namespace

TEST(LayoutCheck, ContrastIsTheAccessibilityRatio) {
    // The ratio is (lighter + 0.05) / (darker + 0.05): white on black gives 1.05 / 0.05 = 21, and
    // a colour on itself gives 1.
    EXPECT_NEAR(ContrastRatio(RelativeLuminance({1, 1, 1}), RelativeLuminance({0, 0, 0})), 21.0, 1e-6);
    EXPECT_NEAR(ContrastRatio(RelativeLuminance({1, 1, 1}), RelativeLuminance({1, 1, 1})), 1.0, 1e-6);
    // #767676 is the lightest grey that reads on white; #777777 falls just short.
    EXPECT_GT(ContrastRatio(RelativeLuminance(glm::vec3(0x76 / 255.0f)), RelativeLuminance({1, 1, 1})), 4.5);
    // The two greys come to about 4.54 and 4.48, so the pair pins the formula closely around the
    // 4.5 limit.
    EXPECT_LT(ContrastRatio(RelativeLuminance(glm::vec3(0x77 / 255.0f)), RelativeLuminance({1, 1, 1})), 4.5);
}

TEST(LayoutCheck, EachRuleNamesTheElementThatBreaksIt) {
    using namespace layoutrule;
    const Case cases[] = {
        {"dark words on a cream panel, a button with its own label",
         [](Drawn& s) {
             Transform* p = s.Panel();
             s.Words("title", p, "Clean", {0, 80}, {700, 100}, kDark);
             Image* face = s.Box("okBtn", p, {0, -90}, {400, 140}, {0.55f, 0.80f, 0.55f, 1.0f});
             face->gameObject()->AddComponent<Button>();
             // The label is a child of the button, which is what sets it apart from the later case
             // of a button over a label that is not its own.
             s.Words("label", face->transform(), "Go on", {0, 0}, {380, 120}, kDark);
         },
         nullptr, ""},
        {"white words on cream", [](Drawn& s) { s.Words("title", s.Panel(), "Clean", {0, 0}, {700, 100}, {1, 1, 1, 1}); },
         kContrast, "panel/title"},
        {"a picture drawn over the words",
         [](Drawn& s) {
             Transform* p = s.Panel();
             s.Words("title", p, "Clean", {0, 0}, {700, 100}, kDark);
             // Created after the title and 120 tall against its 100, so it covers the whole text
             // box.
             s.Box("strip", p, {0, 0}, {800, 120}, {0.4f, 0.3f, 0.2f, 1.0f});
         },
         kHidden, "panel/title"},
        {"two labels on one spot",
         [](Drawn& s) {
             Transform* p = s.Panel();
             s.Words("first", p, "Clean", {0, 0}, {700, 100}, kDark);
             s.Words("second", p, "Grave", {20, 10}, {700, 100}, kDark);
         },
         kOverText, "panel/first"},
        {"a button over a label that is not its own",
         [](Drawn& s) {
             Transform* p = s.Panel();
             s.Words("title", p, "Clean the grave", {0, 0}, {760, 100}, kDark);
             // Zero alpha leaves the words visible; the problem is the button's touch area, x from
             // 150 to 350, lying over the title's right part.
             Image* face = s.Box("tool", p, {250, 0}, {200, 200}, {0.55f, 0.80f, 0.55f, 0.0f});
             face->gameObject()->AddComponent<Button>();
         },
         kUnderButton, "panel/title"},
        {"a button half off the screen",
         [](Drawn& s) { s.Box("gear", s.canvas, {540, 900}, {200, 200}, kCream)->gameObject()->AddComponent<Button>(); },
         kButtonOffScreen, "Canvas/gear"},
        {"a price badge hanging over the banner below",
         [](Drawn& s) {
             // The button ends at y -810, exactly where the banner begins. Only the badge, its
             // child, reaches further, down to -855, so the overlap of 45 units is found only if a
             // button's children count as part of it.
             Image* choice = s.Box("buyBtn", s.canvas, {0, -700}, {220, 220}, kCream);
             choice->gameObject()->AddComponent<Button>();
             s.Box("badge", choice->transform(), {0, -120}, {190, 70}, {0.3f, 0.6f, 0.35f, 1.0f});
             s.Box("banner", s.canvas, {0, -885}, {1080, 150}, {0.93f, 0.93f, 0.93f, 1.0f})
                 ->gameObject()
                 ->AddComponent<Button>();
         },
         kButtonOverButton, "Canvas/buyBtn"},
        {"words running past their panel",
         [](Drawn& s) {
             Transform* strip = s.Box("strip", s.canvas, {0, 0}, {240, 200}, kCream)->transform();
             // The 220 wide box fits the 240 wide strip; it is the unwrapped line of words that
             // does not, so the rule has to measure the words and not their box.
             s.Words("caption", strip, "Unlocks at Level 4", {0, 0}, {220, 60}, kDark, 40);
         },
         kOutOfPanel, "strip/caption"},
        {"words off the screen's edge",
         [](Drawn& s) { s.Words("title", s.canvas, "Level 5", {-470, 0}, {300, 100}, {1, 1, 1, 1}); }, kOffScreen,
         "Canvas/title"},
        {"a ribbon through a title",
         [](Drawn& s) {
             Transform* p = s.Panel();
             // Created before the title, so it runs behind the letters: they are struck through
             // without being hidden.
             s.Box("ribbon", p, {0, 0}, {760, 8}, {0.55f, 0.45f, 0.65f, 1.0f});
             s.Words("title", p, "Bonus grave", {0, 0}, {760, 100}, kDark);
         },
         kStruck, "panel/title"},
        {"a button too small for a fingertip",
         [](Drawn& s) { s.Box("skipBtn", s.Panel(), {0, 0}, {320, 90}, kDark)->gameObject()->AddComponent<Button>(); },
         kSmallTouch, "panel/skipBtn"},
        {"a small button whose touch area reaches past its picture",
         [](Drawn& s) {
             Image* face = s.Box("closeBtn", s.Panel(), {0, 0}, {110, 110}, kDark);
             face->gameObject()->AddComponent<Button>();
             // 110 plus 5 on each side gives a touch area of 120, which passes, while the button
             // 90 tall in the case above fails.
             face->touchPadding = glm::vec4(5.0f);
         },
         nullptr, ""},
        {"a small picture inside a button large enough",
         [](Drawn& s) {
             Image* face = s.Box("gearBtn", s.Panel(), {0, 0}, {140, 140}, {0.5f, 0.5f, 0.5f, 0.0f});
             face->gameObject()->AddComponent<Button>();
             // The icon takes no touches itself, so its 60 units are not held against the 140 of
             // the button around it.
             s.Box("icon", face->transform(), {0, 0}, {60, 60}, kDark)->raycastTarget = false;
         },
         nullptr, ""},
        {"a caption too small to read",
         [](Drawn& s) { s.Words("caption", s.Panel(), "Unlocks at Level 4", {0, 0}, {700, 60}, kDark, 24); }, kSmallText,
         "panel/caption"},
        {"a button pushed past the bottom of its panel",
         [](Drawn& s) {
             // Spans y from -255 to -125, so 55 units hang below the panel's bottom edge at -200.
             s.Box("continueBtn", s.Panel(), {0, -190}, {400, 130}, {0.55f, 0.80f, 0.55f, 1.0f})
                 ->gameObject()
                 ->AddComponent<Button>();
         },
         kButtonOutOfPanel, "panel/continueBtn"},
        {"words on the frame drawn on the panel's edge",
         [](Drawn& s) {
             // Aligned left, the words start at x -440, on the frame that covers -450 to -360. The
             // 700 wide box of the next case starts at -350, just clear of it.
             s.Words("hint", s.FramedPanel({900, 200}), "Drag the flower", {0, 0}, {880, 120}, kDark)->alignment =
                 TextAnchor::MiddleLeft;
         },
         kOutOfPanel, "framed/hint"},
        {"words inside the frame",
         [](Drawn& s) { s.Words("hint", s.FramedPanel({900, 200}), "Drag the flower", {0, 0}, {700, 140}, kDark, 60); },
         nullptr, ""},
        {"a list's mask through the words of a card", [](Drawn& s) { s.CardInList(150); }, kHidden, "card/name"},
        {"a card scrolled wholly out of its list is not read", [](Drawn& s) { s.CardInList(500); }, nullptr, ""},
        {"a title under the notch of a phone",
         [](Drawn& s) {
             s.engine.screen.deviceWidth = 1080;
             s.engine.screen.deviceHeight = 1920;
             // The title's box spans y 850 to 950, inside the screen's top edge at 960, so only
             // these insets can put it off the screen.
             s.engine.screen.safeInsets = {0, 140, 0, 100};
             s.Words("title", s.canvas, "Level 5", {0, 900}, {400, 100}, {1, 1, 1, 1});
         },
         kOffScreen, "Canvas/title"},
        {"a resting tool half under a plate",
         [](Drawn& s) {
             s.Panel();
             // At about 330 canvas units to a world unit, the middle is at y 198 and the picture
             // spans roughly 33 to 363, so the panel's top edge at 200 cuts it in half.
             s.ScenePicture("tool", {0.0f, 0.6f});
         },
         kSceneUnderPanel, "tool"},
        {"a tool clear of the interface, and one wholly under a panel",
         [](Drawn& s) {
             s.Panel();
             // This one spans about 495 to 825, well above the panel; the next spans -165 to 165,
             // wholly behind it. Only a partly covered picture is a problem.
             s.ScenePicture("tool", {0.0f, 2.0f});
             s.ScenePicture("hidden", {0.0f, 0.0f});
         },
         nullptr, ""},
        {"white words on cream under a dimming layer are not read",
         [](Drawn& s) {
             s.Words("title", s.Panel(), "Clean", {0, 0}, {700, 100}, {1, 1, 1, 1});
             // The same words fail the contrast case above; a later layer over the whole screen,
             // even a see-through one, takes them out of the check.
             s.Box("dim", s.canvas, {0, 0}, {1080, 1920}, {0, 0, 0, 0.6f});
         },
         nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine, backend and canvas for each case, so nothing built by one scene shows up
        // in the next.
        Drawn scene;
        ASSERT_EQ(scene.error, "");
        c.build(scene);
        const auto problems = scene.Check();
        if (!c.rule) {
            EXPECT_TRUE(problems.empty()) << "found:" << Listed(problems);
            // Skips the search below, which needs a rule to compare with.
            continue;
        }
        bool named = false;
        // The path has to end with the expected one: "panel/title" matches "Canvas/panel/title"
        // from position 7. The size test comes first because the unsigned subtraction would wrap
        // round on a shorter path and compare would throw. Other problems in the same scene are
        // allowed, as one fault can break several rules.
        for (const LayoutProblem& p : problems)
            named = named || (p.rule == c.rule && p.path.size() >= std::string(c.path).size() &&
                              p.path.compare(p.path.size() - std::string(c.path).size(), std::string::npos, c.path) == 0);
        EXPECT_TRUE(named) << "expected \"" << c.rule << "\" on " << c.path << "; found:" << Listed(problems);
    }
}
