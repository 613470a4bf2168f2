#pragma once
// Draws a camera's render target over the element's rectangle, tinted by the colour. Draws nothing
// while the target has no texture yet (before its first frame, or on a backend that draws nothing).
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class RawImage : public Graphic {
public:
    RawImage() { raycastTarget = false; }
    RenderTextureRef texture;

    void Populate(UiDrawContext& context) const override;
};

}  // namespace engine::ui
