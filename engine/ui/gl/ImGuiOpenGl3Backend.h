#pragma once
// Additions to ImGui's OpenGL 3 renderer: a shader for plain-coloured shapes, switched on by a
// draw-list callback (ImDrawCallback_ResetRenderState switches back), and a leaner drawing of the
// interface's lists.
struct ImDrawList;
struct ImDrawCmd;
struct ImDrawData;

namespace engine::ui {

// Draw-list callback: the following commands draw with the vertex colour alone (no texture).
void ImGuiGlFlatShading(const ImDrawList* list, const ImDrawCmd* cmd);
// Draws the lists as ImGui's renderer does, the same pixels, with less work on the calling
// thread: one vertex array kept for the context, no saving and restoring of the whole GL state,
// texture and scissor set only when they change. Callbacks may only switch the program. Leaves
// blending on and the scissor test off. ImGui_ImplOpenGL3_NewFrame must have run.
void ImGuiGlRenderDrawData(ImDrawData* drawData);
// Frees the flat shader and the vertex array (before the context goes).
void ImGuiGlFlatShadingShutdown();

}  // namespace engine::ui
