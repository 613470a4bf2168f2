#include "engine/ui/UiDrawContext.h"

namespace engine::ui {

void UiDrawContext::Begin(const glm::mat4& localToScreen, float alpha) {
    _matrix = localToScreen;
    _alpha = alpha;
    _scale = glm::length(glm::vec3(localToScreen[1]));
}

glm::vec2 UiDrawContext::ToScreen(const glm::vec2& local) const {
    glm::vec4 p = _matrix * glm::vec4(local, 0.0f, 1.0f);
    return {p.x, _screenHeight - p.y};
}

void UiDrawContext::SetTexture(const Sprite*) {}
void UiDrawContext::Quad(const Rect&, const Sprite*, const glm::vec2&, const glm::vec2&, const Color&) {}
void UiDrawContext::Fan(const glm::vec2*, const glm::vec2*, int, const Sprite*, const Color&) {}
void UiDrawContext::Sliced(const Rect&, const Sprite&, float, const Color&) {}
void UiDrawContext::TextRuns(const Rect&, const std::vector<TextRun>&, const TextLayout&) {}

}  // namespace engine::ui
