/*
 * Builds interface objects from a few numbers. AddImage and AddText create a named object under a
 * parent, add its graphic component and leave the placing to Rect; the larger helpers stack on
 * these, AddButton on AddImage and AddText, AddFrameTitle on AddLabel. MarkAsVideo works on a
 * button that is already built and finds its label by the object name "label", so AddButton must
 * keep giving it that name.
 */
#include "game/scenes/UiBuild.h"
#include <algorithm>
#include "engine/ui/Canvas.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneAssets.h"

using namespace engine;

namespace gamescenes {

RectTransform* Rect(GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    // A RectTransform the object already has is reused, so a second call places it anew.
    auto* rect = go->GetComponent<RectTransform>();
    if (!rect) rect = go->AddComponent<RectTransform>();
    // With both anchors on one point the rectangle does not stretch with its parent, so sizeDelta
    // is its real size.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

Image* AddImage(const std::string& name, Transform* parent, const std::string& picture, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* image = go->AddComponent<Image>();
    if (!picture.empty()) image->sprite = SharedSprite(picture);
    Rect(go, anchor, position, size);
    return image;
}

Text* AddText(const std::string& name, Transform* parent, const std::string& words, int size, glm::vec2 anchor,
              glm::vec2 position, glm::vec2 box, bool bold) {
    GameObject* go = GameObject::Create(name, parent);
    auto* text = go->AddComponent<Text>();
    text->text = words;
    text->font = ContentPath(bold ? "fonts/DejaVuSans-Bold.ttf" : "fonts/DejaVuSans.ttf");
    text->fontSize = size;
    text->alignment = TextAnchor::MiddleCenter;
    Rect(go, anchor, position, box);
    return text;
}

Text* AddLabel(const std::string& name, Transform* parent, const std::string& words, int size, glm::vec2 anchor,
               glm::vec2 position, glm::vec2 box, glm::vec4 colour) {
    Text* text = AddText(name, parent, words, size, anchor, position, box);
    text->color = colour;
    text->raycastTarget = false;
    return text;
}

void ReachFingertip(Graphic* graphic, glm::vec2 size) {
    if (!graphic) return;
    // Half of what is missing goes to each side: a 200x80 picture gets 0 left and right and 20
    // above and below. The floor of 0 keeps a large picture's touch area from shrinking.
    const float x = std::max(0.0f, (kFingertip - size.x) * 0.5f), y = std::max(0.0f, (kFingertip - size.y) * 0.5f);
    graphic->touchPadding = {x, y, x, y};
}

Button* AddButton(const std::string& name, Transform* parent, const std::string& picture, const std::string& label,
                  glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Image* image = AddImage(name, parent, picture, anchor, position, size);
    auto* button = image->gameObject()->AddComponent<Button>();
    ReachFingertip(image, size);
    // The letters follow the button's height: 100 high gives size 36. The text box leaves 12 units
    // free at each end.
    if (!label.empty())
        AddText("label", image->transform(), label, static_cast<int>(size.y * 0.36f), {0.5f, 0.5f}, {0, 0},
                size - glm::vec2(24.0f, 16.0f))
            ->color = kButtonInk;
    return button;
}

void MarkAsVideo(Button* button, glm::vec2 size, Text* label) {
    if (!button) return;
    // For a 400x100 button the mark is 58 wide and starts 24 from the left, so its centre is at
    // 53. The label moves right by 41, half of the 82 now taken, and its width is capped at 400 -
    // 82 - 24 = 294.
    const float mark = size.y * 0.58f, inset = size.y * 0.24f;
    AddImage("videoMark", button->transform(), "art/ui/video.png", {0.0f, 0.5f}, {inset + mark * 0.5f, 0}, {mark, mark})
        ->raycastTarget = false;
    const float shift = (inset + mark) * 0.5f;
    auto move = [&](Text* text) {
        if (!text || !text->rectTransform()) return;
        text->rectTransform()->anchoredPosition.x = shift;
        text->rectTransform()->sizeDelta.x = std::min(text->rectTransform()->sizeDelta.x, size.x - 2.0f * shift - 24.0f);
    };
    if (Transform* own = button->transform()->Find("label")) move(own->gameObject()->GetComponent<Text>());
    // The shift is assigned, not added, so passing the button's own label here does not move it
    // twice.
    move(label);
}

Text* AddFrameTitle(Transform* frame, const std::string& words, int size, glm::vec2 position, glm::vec2 box,
                    glm::vec4 colour, const std::string& name) {
    return AddLabel(name, frame, words, size, kTop, position, box, colour);
}

Transform* AddCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go->transform();
}

}  // namespace gamescenes
