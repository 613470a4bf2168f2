#pragma once
// Additions to ImGui's OpenGL 3 renderer: a shader for plain-coloured shapes, switched on by a
// draw-list callback (ImDrawCallback_ResetRenderState switches back).
struct ImDrawList;
struct ImDrawCmd;

namespace engine::ui {

// Draw-list callback: the following commands draw with the vertex colour alone (no texture).
void ImGuiGlFlatShading(const ImDrawList* list, const ImDrawCmd* cmd);
// Frees the flat shader (before the context goes).
void ImGuiGlFlatShadingShutdown();

}  // namespace engine::ui
