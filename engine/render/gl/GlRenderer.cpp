/*
 * Draws a scene with OpenGL 3.3. Init builds the programs and buffers, and until it succeeds
 * RenderFrame returns without drawing. A frame first draws the cameras that have a target texture,
 * then builds the interface lists, then draws the main camera's queue and lastly the interface
 * over it. Meshes, sprite pages and targets are copied to the GPU on first use and kept in caches;
 * meshes and targets whose owners are gone are swept out every 300 frames. GL state is shared
 * between the steps, so each one sets what it needs. The GL context must be current on the calling
 * thread.
 */
#include "engine/render/gl/GlRenderer.h"

#include <GL/glcorearb.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/gl/ImGuiOpenGl3Backend.h"

namespace engine {

namespace {
// The attribute locations must match those set in Upload, and the uniform names those looked up in
// MeshProgram::Make. A name that does not match gives location -1, and GL ignores writes to it
// without an error.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormal * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// Interpolation shortens normals, so they are normalised again for each pixel, and flipped on back
// faces so that both sides of a double-sided mesh are lit. uLightDir is the way the light travels,
// hence the minus. With base 0.5, ambient 0.4 and white light of strength 1 hitting head on, the
// result is 0.5 * (0.4 + 1) = 0.7. Emission is added after lighting, so unlit meshes glow as well.
const char* kMeshFs = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    rgb += uEmission.rgb * uEmission.a;
    fragColor = vec4(rgb, base.a);
}
)";

// The same lighting as kMeshFs, worked out at the corners of triangles whose corners share one
// normal and colour, and handed unchanged to every pixel. Same position maths as kMeshVs, so the
// same pixels and depths are covered.
const char* kFacetVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
flat out vec4 vLit;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vec4 base = uColor * aColor;
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(uNormal * aNormal);
        float diffuse = max(dot(n, -uLightDir), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    rgb += uEmission.rgb * uEmission.a;
    vLit = vec4(rgb, base.a);
    gl_Position = uViewProj * w;
}
)";

// A flat input takes its value from one corner of the triangle, so the picture is right only if
// the three corners work out the same colour.
const char* kFacetFs = R"(#version 330 core
flat in vec4 vLit;
out vec4 fragColor;
void main() { fragColor = vLit; }
)";

// Positions arrive already in world space, so there is no model matrix. Particles and ribbons
// share this program.
const char* kFlatVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// With uRound set, the quad becomes a soft disc. The centre has d = 0 and full alpha; halfway to
// an edge d is 0.5, and the smooth curve gives 0.25 * 2 = 0.5; at the edges and corners the clamp
// gives 0. Ribbons set uRound to 0 and keep their alpha.
const char* kFlatFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uRound;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (uRound != 0) {
        float d = length(vUv * 2.0 - 1.0);
        a = clamp(1.0 - d, 0.0, 1.0);
        a = a * a * (3.0 - 2.0 * a);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Returns 0 on failure, which GL never hands out as a shader name, so Link can test for it.
unsigned Compile(unsigned type, const char* src) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("GlRenderer: a shader did not compile: {0}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* vs, const char* fs) {
    unsigned v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // GL only marks an attached shader for deletion; it goes away together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error("GlRenderer: a shader program did not link: {0}", log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// One corner as laid out in the dynamic buffer. Init describes these fields to GL by offset, so a
// new field that a shader reads needs its own attribute there.
struct FlatVertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
};

// Additive leaves what is behind at full strength; any other mode dims it by the source alpha, so
// alpha 0.25 keeps 75% of it. The alpha channel has its own factors so that coverage builds up
// properly in a target texture: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}
}  // namespace

namespace {
// GAME_FRAME_PHASES=1: each phase of the drawing is finished before the next starts and timed, so
// the software rasteriser's share of each shows (the waits make the frame itself slower). The 3-D
// pass is split into its four kinds of draws, each with its draw calls, triangles and the
// fragments that passed the depth test (an occlusion query). "main thread" is the CPU time the
// calling thread spent issuing each phase.
enum Phase { kTargets, kOpaque, kTransparent, kBillboards, kRibbons, kUiLists, kUiDraw, kPhaseCount };
// Indexed by Phase, so the order must follow the enum.
const char* const kPhaseNames[kPhaseCount] = {"targets", "opaque", "transparent", "particles", "lines and trails",
                                               "interface lists", "interface drawing"};
// The calling thread's CPU time, which the waits for the rasteriser do not count.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
// Start opens a frame, each Mark charges the time since the previous one to its phase, and
// EndFrame reports averages. The sums run over many frames. The environment variable is read when
// the clock is first used, and its mere presence turns the clock on, whatever its value.
struct PhaseClock {
    bool on = std::getenv("GAME_FRAME_PHASES") != nullptr;
    std::chrono::steady_clock::time_point last;
    double lastCpu = 0.0;
    double ms[kPhaseCount] = {}, cpu[kPhaseCount] = {};
    double draws[kPhaseCount] = {}, triangles[kPhaseCount] = {}, fragments[kPhaseCount] = {};
    unsigned query = 0;
    // The phase whose occlusion query is running, or -1 when none is.
    int open = -1;
    double uiCover = 0.0, uiBigQuads = 0.0;
    int frames = 0;
    // Screens of interface triangles drawn (overdraw) and triangles covering over a quarter screen.
    void CountCover(const ImDrawData& d, float screen) {
        if (!on) return;
        for (int l = 0; l < d.CmdListsCount; ++l) {
            const ImDrawList& list = *d.CmdLists[l];
            draws[kUiDraw] += list.CmdBuffer.Size;
            triangles[kUiDraw] += list.IdxBuffer.Size / 3;
            for (int i = 0; i + 2 < list.IdxBuffer.Size; i += 3) {
                ImVec2 a = list.VtxBuffer[list.IdxBuffer[i]].pos, b = list.VtxBuffer[list.IdxBuffer[i + 1]].pos,
                       c = list.VtxBuffer[list.IdxBuffer[i + 2]].pos;
                // Half the cross product of two edges is the triangle's area. Clip rectangles are
                // not applied, so hidden parts count too.
                float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
                uiCover += area / screen;
                // A quad is two triangles, each adding a half. On a 540x960 screen the limit is
                // 64,800 pixels: a 300x500 quad splits into two triangles of 75,000 and counts as
                // one big quad.
                if (area > screen * 0.125f) uiBigQuads += 0.5;
            }
        }
    }
    void Count(int phase, double drawCalls, double tris) {
        if (!on) return;
        draws[phase] += drawCalls;
        triangles[phase] += tris;
    }
    void Start() {
        if (!on) return;
        if (!query) glGenQueries(1, &query);
        // Work issued before the frame is finished here, or it would be charged to the first
        // phase.
        glFinish();
        last = std::chrono::steady_clock::now();
        lastCpu = ThreadCpuMs();
    }
    // Fragments of the draws up to the next Mark go to the phase.
    void Begin(int phase) {
        if (!on) return;
        open = phase;
        // GL allows one running query of this kind at a time, so a Mark must come before the next
        // Begin.
        glBeginQuery(GL_SAMPLES_PASSED, query);
    }
    void Mark(int phase) {
        if (!on) return;
        // Phases marked without a Begin have no query to end. Reading the result waits until the
        // draws are done.
        if (open >= 0) {
            glEndQuery(GL_SAMPLES_PASSED);
            unsigned n = 0;
            glGetQueryObjectuiv(query, GL_QUERY_RESULT, &n);
            fragments[open] += n;
            open = -1;
        }
        glFinish();
        auto now = std::chrono::steady_clock::now();
        ms[phase] += std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        double nowCpu = ThreadCpuMs();
        cpu[phase] += nowCpu - lastCpu;
        lastCpu = nowCpu;
    }
    void EndFrame(float screen) {
        // Reports once in 120 frames, then starts the sums again.
        if (!on || ++frames < 120) return;
        std::string line;
        for (int p = 0; p < kPhaseCount; ++p) {
            line += fmt::format("{0}{1} {2:.2f} ms, main thread {3:.2f}", p ? "; " : "", kPhaseNames[p], ms[p] / frames,
                                cpu[p] / frames);
            if (draws[p] > 0) line += fmt::format(" ({0:.0f} draws, {1:.0f} triangles", draws[p] / frames, triangles[p] / frames);
            // Fragments are given as screens: 777,600 a frame at 540x960 reads as 1.5.
            if (fragments[p] > 0) line += fmt::format(", {0:.2f} screens of fragments", fragments[p] / frames / screen);
            if (draws[p] > 0) line += ")";
        }
        Log::Info("GlRenderer phases a frame: {0}; interface covers {1:.2f} screens, {2:.1f} quads of a quarter screen or more.",
                  line, uiCover / frames, uiBigQuads / frames);
        frames = 0;
        uiCover = uiBigQuads = 0.0;
        for (int p = 0; p < kPhaseCount; ++p) ms[p] = cpu[p] = draws[p] = triangles[p] = fragments[p] = 0.0;
    }
};
PhaseClock& Phases() {
    static PhaseClock clock;
    return clock;
}
}  // namespace

// Both mesh programs go through here, so DrawMeshes can feed either one in the same way. A program
// of 0 keeps its id, and Init then fails on it.
GlRenderer::MeshProgram GlRenderer::MeshProgram::Make(unsigned program) {
    MeshProgram p;
    p.id = program;
    if (!program) return p;
    p.viewProj = glGetUniformLocation(program, "uViewProj");
    p.lightDir = glGetUniformLocation(program, "uLightDir");
    p.lightColor = glGetUniformLocation(program, "uLightColor");
    p.ambient = glGetUniformLocation(program, "uAmbient");
    p.model = glGetUniformLocation(program, "uModel");
    p.normal = glGetUniformLocation(program, "uNormal");
    p.color = glGetUniformLocation(program, "uColor");
    p.emission = glGetUniformLocation(program, "uEmission");
    p.unlit = glGetUniformLocation(program, "uUnlit");
    return p;
}

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
    if (!_ready) return;
    if (_flushQuery) glDeleteQueries(1, &_flushQuery);
    // The interface's pointer to the flat shading is cleared before that shading is shut down.
    ui::UiDrawContext::SetFlatShading(nullptr);
    ui::ImGuiGlFlatShadingShutdown();
    ImGui_ImplOpenGL3_Shutdown();
    for (auto& [id, m] : _meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (!_pageTextures.empty()) glDeleteTextures(GLsizei(_pageTextures.size()), _pageTextures.data());
    for (auto& [key, t] : _targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteBuffers(1, &_dynVbo);
    glDeleteVertexArrays(1, &_dynVao);
    glDeleteProgram(_meshProgram.id);
    glDeleteProgram(_facetProgram.id);
    glDeleteProgram(_flatProgram);
}

bool GlRenderer::Init() {
    ui::UiFonts::Get();
    _meshProgram = MeshProgram::Make(Link(kMeshVs, kMeshFs));
    _facetProgram = MeshProgram::Make(Link(kFacetVs, kFacetFs));
    _flatProgram = Link(kFlatVs, kFlatFs);
    if (!_meshProgram.id || !_facetProgram.id || !_flatProgram) return false;
    // Looked up once, not every frame: a query of the driver (with Mesa's GL thread on, it also
    // waits until that thread has caught up).
    _flatViewProj = glGetUniformLocation(_flatProgram, "uViewProj");
    _flatRound = glGetUniformLocation(_flatProgram, "uRound");
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("GlRenderer.Init: the interface renderer did not start.");
        return false;
    }
    glGenVertexArrays(1, &_dynVao);
    glGenBuffers(1, &_dynVbo);
    // The vertex array remembers the buffer and layout set while it is bound. Particles and
    // ribbons later refill the buffer without describing it again, and new contents of another
    // size do not disturb the layout.
    glBindVertexArray(_dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)offsetof(FlatVertex, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)offsetof(FlatVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)offsetof(FlatVertex, color));
    glBindVertexArray(0);
    ui::UiDrawContext::SetFlatShading(&ui::ImGuiGlFlatShading);
    // Set only after everything above worked; RenderFrame, ReadPixels, Flush and the destructor
    // all test it.
    _ready = true;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info("GlRenderer: OpenGL {0} on {1}.", version ? version : "?", renderer ? renderer : "?");
    return true;
}

void GlRenderer::SetViewport(int width, int height) {
    if (width > 0 && height > 0) _width = width, _height = height;
}

// Returns the GPU copy of a mesh, making it on first sight of its id. A hit does not compare
// vertices, so changed contents need a new id to show up. The caller must set the owner: an entry
// without one counts as expired and goes at the next sweep.
GlRenderer::GpuMesh* GlRenderer::Upload(const Mesh& mesh) {
    auto it = _meshes.find(mesh.Id());
    if (it != _meshes.end()) return &it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.Vertices().size() * sizeof(MeshVertex)), mesh.Vertices().data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to be bound while that
    // array is, and the array is released first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.Indices().size() * sizeof(uint32_t)), mesh.Indices().data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, color));
    glBindVertexArray(0);
    g.indexCount = int(mesh.Indices().size());
    return &_meshes.emplace(mesh.Id(), g).first->second;
}

void GlRenderer::DropStaleMeshes() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            glDeleteVertexArrays(1, &it->second.vao);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, const RenderQueue& q, bool transparent) {
    if (draws.empty()) return;
    glm::mat4 vp = q.projection * q.view;
    // Normalising a zero vector would give NaN and spoil every lit colour, so a missing direction
    // becomes straight down.
    glm::vec3 dir = glm::length(q.lighting.direction) > 0.0f ? glm::normalize(q.lighting.direction) : glm::vec3(0, -1, 0);
    glm::vec3 lc = glm::vec3(q.lighting.color) * q.lighting.intensity;
    glm::vec3 amb(q.lighting.ambient);
    // Uniform values belong to a program, so both get the values shared by the whole list. The
    // mesh program comes last and stays in use, which the starting value of `current` relies on.
    for (const MeshProgram* p : {&_facetProgram, &_meshProgram}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(p->lightDir, 1, glm::value_ptr(dir));
        glUniform3fv(p->lightColor, 1, glm::value_ptr(lc));
        glUniform3fv(p->ambient, 1, glm::value_ptr(amb));
    }
    const MeshProgram* current = &_meshProgram;
    if (transparent) {
        glEnable(GL_BLEND);
        // Blended surfaces are still tested against the opaque depth but write none, so one does
        // not cut out another drawn after it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    for (const MeshDraw& d : draws) {
        GpuMesh* g = Upload(*d.mesh);
        // The drawn mesh may be a coarser copy, while the owner is the full mesh, so the copies'
        // buffers last as long as the full mesh does. It is set on each draw because Upload leaves
        // a new entry without an owner.
        g->owner = d.meshRef;
        if (transparent) SetBlend(d.blend);
        if (d.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        // Culled back faces leave only front faces, whose normal never flips; a faceted mesh is
        // then lit the same all over each triangle, so its corners carry the finished colour.
        const MeshProgram* p = RenderQueue::ShadingKind(d) == 0 ? &_facetProgram : &_meshProgram;
        // Opaque draws come sorted by kind, so this switches rarely; transparent ones are sorted
        // by depth and may go back and forth.
        if (p != current) {
            glUseProgram(p->id);
            current = p;
        }
        // The inverse transpose keeps normals at right angles to a surface under uneven scale.
        // Stretching x by 2 turns the tangent (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0)
        // into (0.5, 1, 0), whose dot product is still 0. A scale of zero on an axis has no
        // inverse.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(d.model));
        glUniformMatrix3fv(p->normal, 1, GL_FALSE, glm::value_ptr(nm));
        glUniform4fv(p->color, 1, glm::value_ptr(d.color));
        glUniform4fv(p->emission, 1, glm::value_ptr(d.emission));
        glUniform1i(p->unlit, d.unlit ? 1 : 0);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving it off could keep old depths in a later clear.
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawBillboards(const RenderQueue& q) {
    if (q.billboards.empty()) return;
    // The rows of the view rotation are the camera's axes in world space. glm stores columns
    // first, so a row is read across the columns.
    glm::vec3 right(q.view[0][0], q.view[1][0], q.view[2][0]);
    glm::vec3 up(q.view[0][1], q.view[1][1], q.view[2][1]);
    std::vector<FlatVertex> v;
    v.reserve(q.billboards.size() * 6);
    glUseProgram(_flatProgram);
    glm::mat4 vp = q.projection * q.view;
    glUniformMatrix4fv(_flatViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1i(_flatRound, 1);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynVbo);
    // Runs of one blend mode go out in one draw.
    size_t i = 0;
    while (i < q.billboards.size()) {
        BlendMode mode = q.billboards[i].blend;
        v.clear();
        // A run ends where the blend mode changes, which keeps the back-to-front order. Additive,
        // additive, transparent, additive makes three draws.
        for (; i < q.billboards.size() && q.billboards[i].blend == mode; ++i) {
            const BillboardDraw& b = q.billboards[i];
            // Half the size each way: a particle of size 2 reaches one unit from its centre.
            glm::vec3 r = right * (b.size * 0.5f), u = up * (b.size * 0.5f);
            FlatVertex a{b.center - r - u, {0, 0}, b.color}, bb{b.center + r - u, {1, 0}, b.color},
                c{b.center + r + u, {1, 1}, b.color}, d{b.center - r + u, {0, 1}, b.color};
            v.insert(v.end(), {a, bb, c, a, c, d});
        }
        SetBlend(mode);
        // Each run gets fresh buffer contents; GL lets draws already issued keep the old ones.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(FlatVertex)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawRibbons(const RenderQueue& q) {
    if (q.ribbons.empty()) return;
    glUseProgram(_flatProgram);
    glm::mat4 vp = q.projection * q.view;
    glUniformMatrix4fv(_flatViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform1i(_flatRound, 0);
    glEnable(GL_BLEND);
    SetBlend(BlendMode::Transparent);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_dynVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynVbo);
    std::vector<FlatVertex> v;
    for (const RibbonDraw& r : q.ribbons) {
        size_t n = r.points.size();
        // Written as k + 1 < n because n is unsigned and n - 1 would wrap for an empty ribbon.
        // Four points make three segments, or 18 vertices.
        for (size_t k = 0; k + 1 < n; ++k) {
            auto side = [&](size_t i) {
                // The direction runs from the previous point to the next, and at the ends from the
                // point itself. Neighbouring segments work out the same side vector at their
                // common point, so their edges meet without a gap.
                glm::vec3 dir = r.points[std::min(i + 1, n - 1)] - r.points[i > 0 ? i - 1 : 0];
                glm::vec3 toCam = q.cameraPosition - r.points[i];
                // At right angles to both the path and the line to the camera, so the strip turns
                // its width to the viewer.
                glm::vec3 s = glm::cross(dir, toCam);
                float len = glm::length(s);
                // When the path points straight at the camera, or points coincide, the cross
                // product is near zero; the width collapses there instead of becoming NaN.
                return len > 1e-6f ? s / len * (r.widths[i] * 0.5f) : glm::vec3(0.0f);
            };
            glm::vec3 s0 = side(k), s1 = side(k + 1);
            FlatVertex a{r.points[k] - s0, {0, 0}, r.colors[k]}, b{r.points[k] + s0, {0, 1}, r.colors[k]},
                c{r.points[k + 1] + s1, {1, 1}, r.colors[k + 1]}, d{r.points[k + 1] - s1, {1, 0}, r.colors[k + 1]};
            v.insert(v.end(), {a, b, c, a, c, d});
        }
    }
    // All ribbons share one blend mode, so they go out in a single draw in queue order, farthest
    // first.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(FlatVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Keeps one texture for each atlas page, in the same order, and sends a page again only when its
// version has changed.
void GlRenderer::UploadSpritePages() {
    ui::SpriteAtlas& atlas = ui::SpriteAtlas::Shared();
    atlas.White();
    for (int p = 0; p < atlas.PageCount(); ++p) {
        if (size_t(p) >= _pageTextures.size()) {
            unsigned tex = 0;
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            _pageTextures.push_back(tex);
            _pageVersions.push_back(0);
        }
        if (_pageVersions[size_t(p)] == atlas.PageVersion(p)) continue;
        glBindTexture(GL_TEXTURE_2D, _pageTextures[size_t(p)]);
        // Other code may have changed how GL reads pixel rows; a row length of 0 means the rows
        // are packed at the page's width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ui::SpriteAtlas::PageSize, ui::SpriteAtlas::PageSize, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, atlas.PagePixels(p).data());
        _pageVersions[size_t(p)] = atlas.PageVersion(p);
        atlas.SetTextureId(p, _pageTextures[size_t(p)]);
    }
}

// Draws a built queue into the framebuffer that is bound. Opaque meshes go first to fill the depth
// buffer, which the blended kinds are then tested against. Depth testing stays on afterwards, and
// the callers turn it off.
void GlRenderer::DrawQueue(const RenderQueue& q, bool timed) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    // The view matrix mirrors z (left-handed world), so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    PhaseClock& phases = Phases();
    // Target cameras pass false: RenderFrame charges all their work to one phase, and marking
    // inside would break that up.
    timed = timed && phases.on;
    auto begin = [&](int phase) {
        if (timed) phases.Begin(phase);
    };
    auto mark = [&](int phase) {
        if (timed) phases.Mark(phase);
    };
    begin(kOpaque);
    DrawMeshes(q.opaque, q, false);
    mark(kOpaque);
    begin(kTransparent);
    DrawMeshes(q.transparent, q, true);
    mark(kTransparent);
    begin(kBillboards);
    DrawBillboards(q);
    mark(kBillboards);
    begin(kRibbons);
    DrawRibbons(q);
    mark(kRibbons);
    if (timed) {
        auto tris = [&](const std::vector<MeshDraw>& v) {
            double n = 0;
            for (const MeshDraw& d : v) n += double(d.mesh->Indices().size() / 3);
            return n;
        };
        phases.Count(kOpaque, double(q.opaque.size()), tris(q.opaque));
        phases.Count(kTransparent, double(q.transparent.size()), tris(q.transparent));
        phases.Count(kBillboards, q.billboards.empty() ? 0 : 1, double(q.billboards.size() * 2));
        double segments = 0;
        // Build queues ribbons of two points or more, so the subtraction does not wrap.
        for (const RibbonDraw& r : q.ribbons) segments += double(r.points.size() - 1);
        phases.Count(kRibbons, q.ribbons.empty() ? 0 : 1, segments * 2);
    }
}

// Draws each target camera into its own texture and publishes the texture's name. The GPU side is
// remade when the size changes or the entry's owner has gone.
void GlRenderer::RenderTargets(Scene& scene) {
    for (Camera* camera : Camera::TargetCameras(scene)) {
        RenderTexture& texture = *camera->targetTexture;
        const int w = std::clamp(texture.width, 1, 4096), h = std::clamp(texture.height, 1, 4096);
        GpuTarget& g = _targets[&texture];
        // Entries are keyed by address, and a new texture may land on the address of a destroyed
        // one. The expired owner tells them apart even when the sizes agree.
        if (!g.fbo || g.width != w || g.height != h || g.owner.expired()) {
            if (g.fbo) {
                glDeleteFramebuffers(1, &g.fbo);
                glDeleteTextures(1, &g.color);
                glDeleteRenderbuffers(1, &g.depth);
            }
            glGenFramebuffers(1, &g.fbo);
            glGenTextures(1, &g.color);
            glBindTexture(GL_TEXTURE_2D, g.color);
            // Null pixels reserve the storage without filling it; the clear below does that.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenRenderbuffers(1, &g.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Error("GlRenderer.RenderTargets: a {0}x{1} target cannot be made; the camera draws nothing.", w, h);
            g.width = w;
            g.height = h;
            g.owner = camera->targetTexture;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glViewport(0, 0, w, h);
        const Color bg = camera->backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        // The clear skips depth while the mask is off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _targetQueue.Build(scene, *camera);
        DrawQueue(_targetQueue, false);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        // Back to the window's framebuffer, or the interface and the main view would land in this
        // texture.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        texture.nativeTexture = g.color;
    }
}

void GlRenderer::DropStaleTargets() {
    // erase returns the next entry, so the iterator advances only when nothing is removed.
    for (auto it = _targets.begin(); it != _targets.end();) {
        if (it->second.owner.expired()) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = _targets.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::RenderFrame(Scene& scene) {
    _stats = {};
    if (!_ready) return;
    PhaseClock& phases = Phases();
    phases.Start();
    // Targets come first so that their texture names are set before the interface lists are built.
    RenderTargets(scene);
    phases.Mark(kTargets);
    // The interface lists first: an opaque screen-wide panel among them hides the 3-D view.
    UploadSpritePages();
    ImGui_ImplOpenGL3_NewFrame();
    _ui.Build(scene, _width, _height);
    _stats.uiVertices = _ui.VertexCount();
    phases.Mark(kUiLists);
    glViewport(0, 0, _width, _height);
    Camera* cam = Camera::Main(scene);
    Color clear = cam ? cam->backgroundColor : Colors::Black;
    // The window is cleared opaque whatever the camera's background alpha; target textures keep
    // that alpha.
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) {
        // The queue is built even when the interface hides it, so the frame's counts stay true;
        // only the drawing is skipped.
        _queue.Build(scene, *cam);
        if (!_ui.CoversScreen()) DrawQueue(_queue, true);
        _stats.meshDraws = int(_queue.opaque.size() + _queue.transparent.size());
        _stats.transparentDraws = int(_queue.transparent.size());
        _stats.billboards = int(_queue.billboards.size());
        _stats.ribbons = int(_queue.ribbons.size());
        // The interface goes on in list order, without regard to the depths or winding of the 3-D
        // view.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
    if (ImDrawData* d = _ui.DrawData()) {
        phases.CountCover(*d, float(_width) * float(_height));
        phases.Begin(kUiDraw);
        ui::ImGuiGlRenderDrawData(d);
    }
    // Without interface data no query was begun, and Mark then records time only.
    phases.Mark(kUiDraw);
    phases.EndFrame(float(_width) * float(_height));
    if (++_frame % 300 == 0) {
        // The queues hold strong references to their meshes. Emptying them first lets a mesh
        // nobody else holds expire, so the sweep right after can free its buffers.
        _queue.Clear();
        _targetQueue.Clear();
        DropStaleMeshes();
        DropStaleTargets();
    }
}

void GlRenderer::Finish() {
    // Blocks until GL has carried out everything issued so far.
    if (_ready) glFinish();
}

// The end of a frame is marked by a timestamp query rather than a fence: creating a fence makes
// llvmpipe rasterise everything issued at once and wait for it, a query lets its threads work
// while this thread goes on.
void GlRenderer::Flush() {
    if (!_ready) return;
    // One query object serves all frames, so after two calls WaitFlushed waits for the later one.
    if (!_flushQuery) glGenQueries(1, &_flushQuery);
    glQueryCounter(_flushQuery, GL_TIMESTAMP);
    _flushPending = true;
    // Pushes the commands on their way; without it they could sit in a buffer while this thread
    // does other work.
    glFlush();
}

void GlRenderer::WaitFlushed() {
    if (!_flushPending) return;
    // The timestamp is written once every command before it has finished.
    GLuint64 when = 0;
    // Asking for the result blocks until it is there. The value itself is not used.
    glGetQueryObjectui64v(_flushQuery, GL_QUERY_RESULT, &when);
    _flushPending = false;
}

bool GlRenderer::ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!_ready) return false;
    width = _width;
    height = _height;
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Reads from whichever framebuffer is bound; RenderTargets goes back to the window's after
    // each target.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows run from the bottom; PNG rows from the top. The picture is opaque.
    rgba.resize(raw.size());
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + size_t(height - 1 - y) * row, row, rgba.data() + size_t(y) * row);
    // Blending may leave any alpha in the window, so each fourth byte is set to full. The flip
    // above takes row 2 of a three-row picture first.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace engine
