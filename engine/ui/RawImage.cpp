/*
 * Submits the render target as one textured rectangle, and skips the draw without a texture,
 * native handle or rectangle.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

void RawImage::Populate(UiDrawContext& ctx) const {
    if (!texture || texture->nativeTexture == 0) return;
    const RectTransform* rect = rectTransform();
    if (!rect) return;
    ctx.Texture(rect->GetRect(), texture->nativeTexture, color * TintColor());
}

}  // namespace engine::ui
