#include "engine/ui/Image.h"
#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) amount = 0.0f;
    fill = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite || !rect) return;
    rect->anchorMax = rect->anchorMin;
    rect->sizeDelta = {sprite->rect.z, sprite->rect.w};
}

UIRect Image::DrawnRect(const UIRect& area) const {
    if (!preserveAspect || !sprite || sprite->rect.z <= 0.0f || sprite->rect.w <= 0.0f || area.width <= 0.0f ||
        area.height <= 0.0f)
        return area;
    float spriteAspect = sprite->rect.z / sprite->rect.w;
    float areaAspect = area.width / area.height;
    UIRect r = area;
    // Shrink the longer side; the picture sits at the rectangle's pivot, as the rectangle does.
    glm::vec2 pv = rect ? rect->pivot : glm::vec2(0.5f);
    if (spriteAspect > areaAspect) {
        r.height = area.width / spriteAspect;
        r.y = area.y + (area.height - r.height) * pv.y;
    } else {
        r.width = area.height * spriteAspect;
        r.x = area.x + (area.width - r.width) * pv.x;
    }
    return r;
}

void Image::Populate(UIVertexWriter& out, const UIRect& area) {
    glm::vec4 c = color * tint;
    const Texture* tex = sprite ? sprite->texture.get() : nullptr;
    glm::vec2 uv0 = sprite ? sprite->uvMin() : glm::vec2(0.0f), uv1 = sprite ? sprite->uvMax() : glm::vec2(1.0f);
    UIRect r = DrawnRect(area);
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    if (type == Type::Simple) {
        out.Quad(tex, r.min(), r.max(), c, uv0, uv1);
        return;
    }
    if (fill <= 0.0f) return;
    glm::vec2 lo = r.min(), hi = r.max();
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1) {
                lo.x = hi.x - r.width * fill;
                uv0.x = uv1.x - (uv1.x - uv0.x) * fill;
            } else {
                hi.x = lo.x + r.width * fill;
                uv1.x = uv0.x + (uv1.x - uv0.x) * fill;
            }
            out.Quad(tex, lo, hi, c, uv0, uv1);
            break;
        case FillMethod::Vertical:
            // uv0.y is the top of the picture, uv1.y its bottom.
            if (fillOrigin == 1) {
                lo.y = hi.y - r.height * fill;
                uv1.y = uv0.y + (uv1.y - uv0.y) * fill;
            } else {
                hi.y = lo.y + r.height * fill;
                uv0.y = uv1.y - (uv1.y - uv0.y) * fill;
            }
            out.Quad(tex, lo, hi, c, uv0, uv1);
            break;
        case FillMethod::Radial360: PopulateRadial(out, r, c, uv0, uv1); break;
    }
}

void Image::PopulateRadial(UIVertexWriter& out, const UIRect& r, glm::vec4 c, glm::vec2 uv0, glm::vec2 uv1) {
    const glm::vec2 centre = r.center();
    const glm::vec2 half = r.size() * 0.5f;
    constexpr float kTau = 6.28318530718f;
    // Angles run clockwise from straight up; the origin turns the start by quarter turns.
    const float start = static_cast<float>(std::clamp(fillOrigin, 0, 3)) * kTau * 0.25f;
    const float sweep = fill * kTau;
    auto pointAt = [&](float a) {
        float dir = fillClockwise ? 1.0f : -1.0f;
        glm::vec2 d{std::sin(start + dir * a), std::cos(start + dir * a)};
        float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : INFINITY;
        float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : INFINITY;
        return centre + d * std::min(tx, ty);
    };
    // Where the sweep passes a corner the boundary turns; those angles (from the start) are
    // where the fan needs a point.
    const float cornerAngle = std::atan2(half.x, half.y);  // from up to the top-right corner
    float turns[4];
    size_t turnCount = 0;
    const float corners[4] = {cornerAngle, kTau * 0.5f - cornerAngle, kTau * 0.5f + cornerAngle, kTau - cornerAngle};
    for (float cAbs : corners) {
        // Corner angle measured from the start, in the sweep's direction.
        float rel = fillClockwise ? cAbs - start : start - cAbs;
        rel = std::fmod(rel + 2.0f * kTau, kTau);
        if (rel > 0.0f && rel < sweep) turns[turnCount++] = rel;
    }
    // At most four: a plain insertion sort (GCC 12's std::sort warns falsely on such arrays at -O3).
    for (size_t i = 1; i < turnCount; ++i)
        for (size_t j = i; j > 0 && turns[j] < turns[j - 1]; --j) std::swap(turns[j], turns[j - 1]);
    glm::vec2 pts[8];
    size_t n = 0;
    pts[n++] = centre;
    pts[n++] = pointAt(0.0f);
    for (size_t i = 0; i < turnCount; ++i) pts[n++] = pointAt(turns[i]);
    pts[n++] = pointAt(sweep);
    glm::vec2 uvs[8];
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 f = (pts[i] - r.min()) / r.size();  // 0..1 across, y up
        uvs[i] = {uv0.x + (uv1.x - uv0.x) * f.x, uv1.y + (uv0.y - uv1.y) * f.y};
    }
    uint32_t idx[18];
    size_t k = 0;
    for (uint32_t i = 1; i + 1 < n; ++i) {
        idx[k++] = 0;
        idx[k++] = i;
        idx[k++] = i + 1;
    }
    out.Triangles(sprite ? sprite->texture.get() : nullptr, pts, uvs, n, idx, k, c);
}

}  // namespace engine
