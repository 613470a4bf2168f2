/*
 * Turns an image's settings into a quad, a nine-slice or a triangle fan on the draw context.
 * Populate first fits the rectangle with DrawRect, then picks one path by type; a filled image
 * that is full takes the plain quad path and an empty one draws nothing. Partial fills crop the
 * rectangle and the texture coordinates together, so the sprite is cut, not squeezed.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

// std::clamp would let NaN through, since its comparisons with NaN are false, so NaN becomes 0
// first.
void Image::SetFillAmount(float amount) { _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Rect Image::DrawRect(const Rect& rect) const {
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || rect.height <= 0.0f) return rect;
    float spriteAspect = sprite->Aspect();
    float rectAspect = rect.width / rect.height;
    Rect r = rect;
    // A sprite wider than the rectangle keeps the full width and is centred vertically: aspect 2
    // in 100 by 100 gives height 50, moved up by 25.
    if (spriteAspect > rectAspect) {
        r.height = rect.width / spriteAspect;
        r.y = rect.y + (rect.height - r.height) * 0.5f;
    } else {
        r.width = rect.height * spriteAspect;
        r.x = rect.x + (rect.width - r.width) * 0.5f;
    }
    return r;
}

namespace {
// Point where a ray from the centre at angle a (radians, 0 = right, counter-clockwise) leaves the rect.
glm::vec2 EdgePoint(const Rect& r, float a) {
    glm::vec2 c = r.Center(), h = r.Size() * 0.5f;
    glm::vec2 d(std::cos(a), std::sin(a));
    // The nearer side is hit first: at 45 degrees with half size (50, 25) the distances are about
    // 70.7 and 35.4, giving (25, 25) from the centre. 1e9 replaces a division by almost zero.
    float tx = std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f;
    float ty = std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f;
    return c + d * std::min(tx, ty);
}
}  // namespace

void Image::Populate(UiDrawContext& ctx) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect rect = DrawRect(rt->GetRect());
    Color c = color * TintColor();
    const Sprite* s = sprite.get();
    if (type == ImageType::Sliced && s && s->border != glm::vec4(0.0f)) {
        ctx.Sliced(rect, *s, 1.0f, c);
        return;
    }
    if (type != ImageType::Filled || _fillAmount >= 1.0f) {
        ctx.Quad(rect, s, {0, 0}, {1, 1}, c);
        return;
    }
    float f = _fillAmount;
    if (f <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            Rect r = rect;
            r.width *= f;
            glm::vec2 uv0(0, 0), uv1(f, 1);
            // Origin 1 keeps the far end: at f = 0.25 the strip starts at 75% of the width and
            // samples u from 0.75 to 1.
            if (fillOrigin == 1) {
                r.x = rect.x + rect.width - r.width;
                uv0.x = 1.0f - f;
                uv1.x = 1.0f;
            }
            ctx.Quad(r, s, uv0, uv1, c);
            break;
        }
        case FillMethod::Vertical: {
            Rect r = rect;
            r.height *= f;
            glm::vec2 uv0(0, 0), uv1(1, f);
            if (fillOrigin == 1) {
                r.y = rect.y + rect.height - r.height;
                uv0.y = 1.0f - f;
                uv1.y = 1.0f;
            }
            ctx.Quad(r, s, uv0, uv1, c);
            break;
        }
        case FillMethod::Radial360: {
            const float pi = glm::pi<float>();
            float start = (std::clamp(fillOrigin, 0, 3) == 0 ? -0.5f : fillOrigin == 1 ? 0.0f : fillOrigin == 2 ? 0.5f : 1.0f) * pi;
            float sweep = f * 2.0f * pi * (fillClockwise ? -1.0f : 1.0f);
            // Sample the edge finely enough and through every corner the sweep passes.
            std::vector<float> angles;
            // One step per 5 degrees, at least 2; a quarter turn gets about 18.
            int steps = std::max(2, int(std::ceil(std::abs(sweep) / (pi / 36.0f))));
            for (int i = 0; i <= steps; ++i) angles.push_back(start + sweep * float(i) / float(steps));
            glm::vec2 h = rect.Size() * 0.5f;
            float corner = std::atan2(h.y, h.x);
            // Without the corner angles, a chord between two samples would cut the corner off.
            // Whole turns are added because the sweep can reach down to -2.5 pi or up to 3 pi.
            for (float k : {corner, pi - corner, pi + corner, 2 * pi - corner})
                for (int turn = -2; turn <= 2; ++turn) {
                    float a = k + float(turn) * 2.0f * pi;
                    if ((sweep > 0 && a > start && a < start + sweep) || (sweep < 0 && a < start && a > start + sweep))
                        angles.push_back(a);
                }
            std::sort(angles.begin(), angles.end());
            // Sorting slots the corners in; reversing makes a clockwise rim run from start again.
            if (sweep < 0) std::reverse(angles.begin(), angles.end());
            std::vector<glm::vec2> pts{rect.Center()}, uvs{{0.5f, 0.5f}};
            for (float a : angles) {
                glm::vec2 p = EdgePoint(rect, a);
                pts.push_back(p);
                // The lower bound avoids dividing by zero when the rectangle has no width or
                // height.
                uvs.push_back((p - rect.Min()) / glm::max(rect.Size(), glm::vec2(1e-6f)));
            }
            ctx.Fan(pts.data(), uvs.data(), int(pts.size()), s, c);
            break;
        }
    }
}

}  // namespace engine::ui
