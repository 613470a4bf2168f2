#include "engine/ui/UiRenderer.h"

#include <imgui.h>

#include "engine/core/Scene.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiLayout.h"

namespace engine::ui {

UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

void UiRenderer::Build(Scene& scene, int width, int height) {
    auto items = UiLayout::Update(scene, width, height);
    _elements = int(items.size());
}

ImDrawData* UiRenderer::DrawData() { return _data.get(); }

int UiRenderer::VertexCount() const { return _list ? _list->VtxBuffer.Size : 0; }

void UiRenderer::AddWorldLabels(Scene&, ImDrawList&, int, int) {}

}  // namespace engine::ui
