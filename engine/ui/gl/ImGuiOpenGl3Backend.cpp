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

namespace engine::ui {

namespace {
GLuint g_flatProgram = 0;
GLint g_flatProjection = -1;
bool g_flatFailed = false;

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
    ImGui_ImplOpenGL3_Data* bd = ImGui_ImplOpenGL3_GetBackendData();
    GLfloat projection[16];
    glGetUniformfv(bd->ShaderHandle, bd->AttribLocationProjMtx, projection);
    glUseProgram(g_flatProgram);
    glUniformMatrix4fv(g_flatProjection, 1, GL_FALSE, projection);
}

void ImGuiGlFlatShadingShutdown() {
    if (g_flatProgram) glDeleteProgram(g_flatProgram);
    g_flatProgram = 0;
    g_flatProjection = -1;
    g_flatFailed = false;
}

}  // namespace engine::ui
