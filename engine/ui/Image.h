#pragma once
// A sprite (or a plain rectangle when none) tinted by the colour; nine-sliced, or filled
// horizontally, vertically or radially by fillAmount.
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(SpriteRef s, const Color& c = Color(1.0f)) : sprite(std::move(s)) { color = c; }

    SpriteRef sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float FillAmount() const { return _fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

    // Where the sprite is drawn inside the rectangle (preserve aspect shrinks it to fit).
    Rect DrawRect(const Rect& rect) const;
    void Populate(UiDrawContext& context) const override;

private:
    float _fillAmount = 1.0f;
};

}  // namespace engine::ui
