// ImGui's OpenGL 3 renderer backend, compiled from the copy Debian ships. GL entry points come
// from the system headers with prototypes; glvnd dispatches them to the current context.
#include <GL/glcorearb.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wcast-function-type"
#include "/usr/share/doc/libimgui-dev/examples/backends/imgui_impl_opengl3.cpp"
#pragma GCC diagnostic pop

#include "engine/ui/gl/ImGuiOpenGl3Backend.h"

#include <algorithm>

namespace engine::ui {

namespace {
GLuint g_flatProgram = 0;
GLint g_flatProjection = -1;
// The projection of the draw data being drawn, for the flat shader (reading it back from the
// textured program is a query of the driver, which waits for Mesa's GL thread where it is on).
GLfloat g_projection[16] = {};
bool g_flatFailed = false;
GLuint g_vertexArray = 0;

GLuint CompileFlat(GLenum type, const char* body) {
    ImGui_ImplOpenGL3_Data* bd = ImGui_ImplOpenGL3_GetBackendData();
    const GLchar* sources[2] = {bd->GlslVersionString, body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Same vertex stage as ImGui's own, at ImGui's attribute locations, so the same vertex array
// feeds it and the same pixels are covered; the colour is the vertex colour, which is what the
// textured shader gives over the atlas's white sprite.
bool CreateFlat() {
    ImGui_ImplOpenGL3_Data* bd = ImGui_ImplOpenGL3_GetBackendData();
    if (!bd || !bd->ShaderHandle) return false;
    GLuint vs = CompileFlat(GL_VERTEX_SHADER,
                            "uniform mat4 ProjMtx;\n"
                            "in vec2 Position;\n"
                            "in vec4 Color;\n"
                            "out vec4 Frag_Color;\n"
                            "void main() {\n"
                            "    Frag_Color = Color;\n"
                            "    gl_Position = ProjMtx * vec4(Position.xy, 0, 1);\n"
                            "}\n");
    GLuint fs = CompileFlat(GL_FRAGMENT_SHADER,
                            "in vec4 Frag_Color;\n"
                            "out vec4 Out_Color;\n"
                            "void main() { Out_Color = Frag_Color; }\n");
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, bd->AttribLocationVtxPos, "Position");
    glBindAttribLocation(p, bd->AttribLocationVtxColor, "Color");
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p);
        return false;
    }
    g_flatProgram = p;
    g_flatProjection = glGetUniformLocation(p, "ProjMtx");
    return true;
}
}  // namespace

void ImGuiGlFlatShading(const ImDrawList*, const ImDrawCmd*) {
    if (!g_flatProgram) {
        // Without it the textured shader goes on drawing: the same picture, only dearer.
        if (g_flatFailed || !CreateFlat()) {
            g_flatFailed = true;
            return;
        }
    }
    glUseProgram(g_flatProgram);
    glUniformMatrix4fv(g_flatProjection, 1, GL_FALSE, g_projection);
}

void ImGuiGlRenderDrawData(ImDrawData* drawData) {
    ImGui_ImplOpenGL3_Data* bd = ImGui_ImplOpenGL3_GetBackendData();
    const int width = int(drawData->DisplaySize.x * drawData->FramebufferScale.x);
    const int height = int(drawData->DisplaySize.y * drawData->FramebufferScale.y);
    if (!bd || !bd->ShaderHandle || width <= 0 || height <= 0) return;
    // One vertex array for the life of the context, set up once (ImGui's own renderer makes and
    // sets up a new one every frame).
    if (!g_vertexArray) {
        glGenVertexArrays(1, &g_vertexArray);
        glBindVertexArray(g_vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, bd->VboHandle);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bd->ElementsHandle);
        glEnableVertexAttribArray(bd->AttribLocationVtxPos);
        glEnableVertexAttribArray(bd->AttribLocationVtxUV);
        glEnableVertexAttribArray(bd->AttribLocationVtxColor);
        glVertexAttribPointer(bd->AttribLocationVtxPos, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                              (GLvoid*)IM_OFFSETOF(ImDrawVert, pos));
        glVertexAttribPointer(bd->AttribLocationVtxUV, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                              (GLvoid*)IM_OFFSETOF(ImDrawVert, uv));
        glVertexAttribPointer(bd->AttribLocationVtxColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                              (GLvoid*)IM_OFFSETOF(ImDrawVert, col));
    }
    // The state ImGui's renderer sets (the 3-D pass before sets everything it needs itself).
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    const float l = drawData->DisplayPos.x, r = l + drawData->DisplaySize.x;
    const float t = drawData->DisplayPos.y, b = t + drawData->DisplaySize.y;
    const float projection[4][4] = {{2.0f / (r - l), 0.0f, 0.0f, 0.0f},
                                    {0.0f, 2.0f / (t - b), 0.0f, 0.0f},
                                    {0.0f, 0.0f, -1.0f, 0.0f},
                                    {(r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f}};
    std::copy(&projection[0][0], &projection[0][0] + 16, g_projection);
    auto textured = [&] {
        glUseProgram(bd->ShaderHandle);
        glUniform1i(bd->AttribLocationTex, 0);
        glUniformMatrix4fv(bd->AttribLocationProjMtx, 1, GL_FALSE, &projection[0][0]);
    };
    textured();
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindVertexArray(g_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, bd->VboHandle);
    const ImVec2 offset = drawData->DisplayPos, scale = drawData->FramebufferScale;
    for (int n = 0; n < drawData->CmdListsCount; ++n) {
        const ImDrawList* list = drawData->CmdLists[n];
        const GLsizeiptr vertexBytes = GLsizeiptr(list->VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert));
        const GLsizeiptr indexBytes = GLsizeiptr(list->IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx));
        if (bd->VertexBufferSize < vertexBytes) {
            bd->VertexBufferSize = vertexBytes;
            glBufferData(GL_ARRAY_BUFFER, vertexBytes, nullptr, GL_STREAM_DRAW);
        }
        if (bd->IndexBufferSize < indexBytes) {
            bd->IndexBufferSize = indexBytes;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, list->VtxBuffer.Data);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, list->IdxBuffer.Data);
        // Scissor and texture are set only when they change.
        GLuint texture = 0;
        bool bound = false;
        int scissor[4] = {-1, -1, -1, -1};
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // The interface's only callbacks switch the program: ours to the flat shader, the
                // reset back to ImGui's textured one.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState)
                    textured();
                else
                    cmd.UserCallback(list, &cmd);
                continue;
            }
            if (cmd.ElemCount == 0) continue;
            const ImVec2 lo((cmd.ClipRect.x - offset.x) * scale.x, (cmd.ClipRect.y - offset.y) * scale.y);
            const ImVec2 hi((cmd.ClipRect.z - offset.x) * scale.x, (cmd.ClipRect.w - offset.y) * scale.y);
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            const int box[4] = {int(lo.x), int(float(height) - hi.y), int(hi.x - lo.x), int(hi.y - lo.y)};
            if (!std::equal(box, box + 4, scissor)) {
                glScissor(box[0], box[1], box[2], box[3]);
                std::copy(box, box + 4, scissor);
            }
            const GLuint id = GLuint(intptr_t(cmd.GetTexID()));
            if (!bound || id != texture) {
                glBindTexture(GL_TEXTURE_2D, id);
                texture = id;
                bound = true;
            }
            glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(cmd.ElemCount), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     (void*)(intptr_t)(cmd.IdxOffset * sizeof(ImDrawIdx)), GLint(cmd.VtxOffset));
        }
    }
    // Leave nothing on that the next frame's clear and 3-D pass do not set themselves.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void ImGuiGlFlatShadingShutdown() {
    if (g_flatProgram) glDeleteProgram(g_flatProgram);
    g_flatProgram = 0;
    g_flatProjection = -1;
    g_flatFailed = false;
    if (g_vertexArray) glDeleteVertexArrays(1, &g_vertexArray);
    g_vertexArray = 0;
}

}  // namespace engine::ui
