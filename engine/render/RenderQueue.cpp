#include "engine/core/GameObject.h"
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {
// True when the mesh's bounds, placed by `clip` (view-projection times model), lie wholly beyond
// one side of the view volume: then none of its triangles can reach a pixel. The test works on
// homogeneous coordinates, so it holds for corners behind the camera too, and keeps a margin so
// that rounding never drops a mesh that touches the edge.
bool OutsideView(const glm::mat4& clip, const glm::vec3& lo, const glm::vec3& hi) {
    glm::vec4 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = clip * glm::vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            bool all = true;
            for (int i = 0; i < 8 && all; ++i)
                all = side * c[i][axis] - c[i].w > 1e-3f * (std::abs(c[i].w) + 1.0f);
            if (all) return true;
        }
    return false;
}

// The level of detail a mesh with round surfaces is drawn at: the radius of its roundest part on
// screen, taken at the nearest its bounds come to the camera, picks the coarsest copy whose outline
// stays within half a pixel of the full one, in chords of a few pixels; cross-sections and rounded
// profiles each by their own radius. `pixelsPerUnit` is how many pixels one unit spans at clip w = 1.
const Mesh* DetailFor(const Mesh* mesh, const glm::mat4& model, const glm::mat4& viewProjection,
                      const glm::mat4& projection, float pixelsPerUnit) {
    if (mesh->DetailLevelCount() <= 1) return mesh;
    glm::mat3 m(model);
    float scale = std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
    glm::vec3 lo = mesh->BoundsMin(), hi = mesh->BoundsMax();
    glm::vec4 clip = viewProjection * model * glm::vec4((lo + hi) * 0.5f, 1.0f);
    // Only a perspective projection's w changes with depth.
    float nearestW = clip.w - 0.5f * glm::length(hi - lo) * scale * std::abs(projection[2][3]);
    if (!(nearestW > 1e-4f)) return mesh;
    const float pixels = scale * pixelsPerUnit / nearestW;
    return mesh->Detail(Mesh::DetailLevelFor(mesh->AroundRadius() * pixels), Mesh::DetailLevelFor(mesh->ProfileRadius() * pixels));
}
}  // namespace

int RenderQueue::ShadingKind(const MeshDraw& d) {
    if (d.doubleSided) return 2;
    return d.mesh->Faceted() ? 0 : 1;
}

void RenderQueue::Clear() {
    opaque.clear();
    transparent.clear();
    billboards.clear();
    for (RibbonDraw& r : ribbons) {
        r.points.clear();
        r.widths.clear();
        r.colors.clear();
        _spareRibbons.push_back(std::move(r));
    }
    ribbons.clear();
}

RibbonDraw RenderQueue::TakeRibbon() {
    if (_spareRibbons.empty()) return {};
    RibbonDraw r = std::move(_spareRibbons.back());
    _spareRibbons.pop_back();
    r.viewDepth = 0.0f;
    return r;
}

void RenderQueue::Build(const Scene& scene, const Camera& camera) {
    Clear();
    view = camera.ViewMatrix();
    projection = camera.ProjectionMatrix();
    cameraPosition = camera.transform().Position();
    clearColor = camera.backgroundColor;
    glm::vec3 forward = camera.transform().Forward();
    const glm::mat4 viewProjection = projection * view;
    const int targetWidth = camera.targetTexture ? camera.targetTexture->width : Screen::Width();
    const int targetHeight = camera.targetTexture ? camera.targetTexture->height : Screen::Height();
    const float pixelsPerUnit =
        0.5f * std::max(std::abs(projection[0][0]) * float(targetWidth), std::abs(projection[1][1]) * float(targetHeight));
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - cameraPosition, forward); };

    if (Light* light = Light::Main(scene)) {
        lighting.direction = light->Direction();
        lighting.color = light->color;
        lighting.intensity = light->intensity;
        lighting.ambient = light->ambient;
    }

    culled = 0;
    ComponentRegistry<MeshRenderer>::ForEach(scene, [&](MeshRenderer* r) {
        if (!r->IsVisible() || !camera.DrawsLayer(r->gameObject().Layer())) return;
        const MaterialRef& m = r->GetMaterial();
        const Mesh* mesh = r->GetMesh().get();
        glm::mat4 model = r->ModelMatrix();
        if (OutsideView(viewProjection * model, mesh->BoundsMin(), mesh->BoundsMax())) {
            ++culled;
            return;
        }
        MeshDraw d;
        d.meshRef = r->GetMesh();  // keeps the coarser copies alive too
        d.mesh = levelsOfDetail ? DetailFor(mesh, model, viewProjection, projection, pixelsPerUnit) : mesh;
        d.model = model;
        d.color = r->GetColor();
        if (m) {
            d.emission = m->emission;
            d.blend = m->blend;
            d.unlit = m->unlit;
            d.doubleSided = m->doubleSided;
        }
        glm::vec3 centre = glm::vec3(d.model * glm::vec4((mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f, 1.0f));
        d.viewDepth = depthOf(centre);
        // A colour with alpha below one needs blending even on an opaque material.
        if (d.blend == BlendMode::Opaque && d.color.a < 0.999f) d.blend = BlendMode::Transparent;
        if (d.blend == BlendMode::Opaque)
            opaque.push_back(d);
        else
            transparent.push_back(d);
    });

    ComponentRegistry<ParticleSystem>::ForEach(scene, [&](ParticleSystem* ps) {
        if (ps->Particles().empty() || ps->drawnByInterface || !camera.DrawsLayer(ps->gameObject().Layer())) return;
        BlendMode blend = ps->material ? ps->material->blend : BlendMode::Additive;
        Color tint = ps->material ? ps->material->color : Colors::White;
        for (const Particle& p : ps->Particles()) {
            BillboardDraw b;
            b.center = ps->ParticleWorldPosition(p);
            b.size = p.size;
            b.color = p.color * tint;
            b.blend = blend;
            b.viewDepth = depthOf(b.center);
            billboards.push_back(b);
        }
    });

    ComponentRegistry<LineRenderer>::ForEach(scene, [&](LineRenderer* l) {
        if (l->PositionCount() < 2 || !camera.DrawsLayer(l->gameObject().Layer())) return;
        RibbonDraw r = TakeRibbon();
        r.points = l->WorldPoints();
        size_t n = r.points.size();
        for (size_t i = 0; i < n; ++i) {
            float t = n > 1 ? float(i) / float(n - 1) : 0.0f;
            r.widths.push_back(l->startWidth + (l->endWidth - l->startWidth) * t);
            r.colors.push_back(l->colorGradient.Evaluate(t));
        }
        r.viewDepth = depthOf(r.points[n / 2]);
        ribbons.push_back(std::move(r));
    });

    ComponentRegistry<TrailRenderer>::ForEach(scene, [&](TrailRenderer* tr) {
        if (tr->Points().size() < 2 || !camera.DrawsLayer(tr->gameObject().Layer())) return;
        RibbonDraw r = TakeRibbon();
        const auto& pts = tr->Points();
        size_t n = pts.size();
        for (size_t i = 0; i < n; ++i) {
            // Newest point last: t runs from the head (0) to the tail (1).
            float t = n > 1 ? 1.0f - float(i) / float(n - 1) : 0.0f;
            r.points.push_back(pts[i].position);
            r.widths.push_back(tr->startWidth + (tr->endWidth - tr->startWidth) * t);
            r.colors.push_back(tr->colorGradient.Evaluate(t));
        }
        r.viewDepth = depthOf(r.points[n / 2]);
        ribbons.push_back(std::move(r));
    });

    // Opaque by shading kind, each kind front to back (fewer overdrawn pixels): a switch of program
    // or of face culling costs a software rasteriser more than the small meshes' own triangles.
    // The depth test makes the picture the same in any order. Blended back to front.
    std::stable_sort(opaque.begin(), opaque.end(), [](auto& a, auto& b) {
        const int ka = ShadingKind(a), kb = ShadingKind(b);
        return ka != kb ? ka < kb : a.viewDepth < b.viewDepth;
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](auto& a, auto& b) { return a.viewDepth > b.viewDepth; });
    std::stable_sort(billboards.begin(), billboards.end(), [](auto& a, auto& b) { return a.viewDepth > b.viewDepth; });
    std::stable_sort(ribbons.begin(), ribbons.end(), [](auto& a, auto& b) { return a.viewDepth > b.viewDepth; });
}

}  // namespace engine
