// Small builders for interface objects, as a scene editor would place them: a rectangle at an
// anchor, an image with a picture from the content folder, a label in the game's font, a button.
// Game layer (scene assembly). Positions and sizes are canvas units of the 1080x1920 portrait canvas.
#pragma once
#include <functional>
#include <string>
#include <glm/glm.hpp>
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace gamescenes {

// The anchors the game's screens are laid out from, and the dark text of the light panels.
inline const glm::vec2 kTop{0.5f, 1.0f};
inline const glm::vec2 kMiddle{0.5f, 0.5f};
inline const glm::vec2 kBottom{0.5f, 0.0f};
inline const glm::vec4 kInk{0.29f, 0.18f, 0.11f, 1.0f};
// The words on the green, grey and gold buttons: dark enough to read on every one of them.
inline const glm::vec4 kButtonInk{0.05f, 0.05f, 0.06f, 1.0f};

engine::RectTransform* Rect(engine::GameObject* go, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// picture: a path under content/, or "" for a plain coloured rectangle.
engine::Image* AddImage(const std::string& name, engine::Transform* parent, const std::string& picture,
                        glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
engine::Text* AddText(const std::string& name, engine::Transform* parent, const std::string& words, int size,
                      glm::vec2 anchor, glm::vec2 position, glm::vec2 box, bool bold = true);
// A label in a colour that lets the finger through to what lies under it (a button's face).
engine::Text* AddLabel(const std::string& name, engine::Transform* parent, const std::string& words, int size,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 box, glm::vec4 colour);
// A fingertip needs a touch area of about 120 canvas units on each side: a smaller picture's touch
// area reaches past it evenly, its picture unchanged.
inline constexpr float kFingertip = 120.0f;
void ReachFingertip(engine::Graphic* graphic, glm::vec2 size);
// An image with a button and a centred label (label "" for none); its touch area reaches a fingertip.
engine::Button* AddButton(const std::string& name, engine::Transform* parent, const std::string& picture,
                          const std::string& label, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
// The mark every button that plays a video wears: the play sign at the left end of its face.
// The button's label (and any label given) moves right, centred on the rest of the face.
void MarkAsVideo(engine::Button* button, glm::vec2 size, engine::Text* label = nullptr);
// A frame's title on the frame's plain cream near its top: every panel's title in one place and
// style, however long its words.
engine::Text* AddFrameTitle(engine::Transform* frame, const std::string& words, int size, glm::vec2 position,
                            glm::vec2 box, glm::vec4 colour, const std::string& name = "title");
// A root canvas object.
engine::Transform* AddCanvas(const std::string& name, int sortingOrder = 0);

}  // namespace gamescenes
