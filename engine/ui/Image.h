// An interface picture: a sprite (or plain colour) stretched over its rectangle, optionally
// keeping the sprite's aspect, optionally filled part-way (progress bars, radial timers).
// Engine ui layer. Fill methods: Horizontal (origin 0 left, 1 right), Vertical (origin 0 bottom,
// 1 top), Radial360 (origin 0 top, 1 right, 2 bottom, 3 left; clockwise by default).
#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The fill amount is held between 0 and 1; a value outside is clamped.
    float fillAmount() const { return fill; }
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's texels.
    void SetNativeSize();

    void Populate(UIVertexWriter& out, const UIRect& area) override;

    // The rectangle actually drawn inside area (area itself unless preserveAspect applies).
    UIRect DrawnRect(const UIRect& area) const;

private:
    void PopulateRadial(UIVertexWriter& out, const UIRect& r, glm::vec4 c, glm::vec2 uv0, glm::vec2 uv1);
    float fill = 1.0f;
};

}  // namespace engine
