/*
 * Builds indexed triangle meshes for the primitive shapes and merges placed, tinted primitives
 * into single meshes. Make drives the Builder through the box, lathe and disc helpers, and
 * Primitive keeps each result in a process-wide cache. ComposeInto takes primitives from that
 * cache, transforms them and appends them to one vertex and index list, which Compose uses for the
 * full mesh and Detail for coarser copies. Both caches fill on demand behind a mutex and keep
 * their entries, which is why Detail can hand out raw pointers.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace engine {

namespace {
// Starts at 1 so that 0 stays the id of a default-constructed Mesh. Atomic because Compose builds
// meshes without holding a common lock.
std::atomic<uint64_t> s_nextMeshId{1};

// Collects one mesh. Triangles refer to vertices by their position in v, so vertices may only be
// appended, not reordered.
struct Builder {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> i;
    uint32_t Add(const glm::vec3& p, const glm::vec3& n) {
        v.push_back({p, n, glm::vec4(1.0f)});
        return uint32_t(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }
    void QuadFace(const glm::vec3& c, const glm::vec3& u, const glm::vec3& w, const glm::vec3& n) {
        // Corners c ± u ± w, wound counter-clockwise seen from n.
        uint32_t a = Add(c - u - w, n), b = Add(c + u - w, n), d = Add(c + u + w, n), e = Add(c - u + w, n);
        // The sign tells which way u and w turn about n. The plane passes u along +X and w along
        // +Z, whose cross product points down while n points up, so it takes the second branch,
        // which reverses both triangles.
        if (glm::dot(glm::cross(u, w), n) >= 0.0f) {
            Tri(a, b, d);
            Tri(a, d, e);
        } else {
            Tri(a, d, b);
            Tri(a, e, d);
        }
    }
};

// Each face gets four vertices of its own, 24 in all, so that corners keep flat normals. Taking
// the other two axes in cyclic order makes their cross product the positive axis; QuadFace
// reverses the winding for the negative side.
void Box(Builder& b) {
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float s : {1.0f, -1.0f}) {
            glm::vec3 n = axes[a] * s;
            b.QuadFace(n * 0.5f, axes[(a + 1) % 3] * 0.5f, axes[(a + 2) % 3] * 0.5f, n);
        }
}

// A surface of revolution around Y from a profile of (radius, y, normal) points.
void Lathe(Builder& b, const std::vector<std::array<float, 4>>& profile, int segments) {
    uint32_t base = uint32_t(b.v.size());
    for (const auto& p : profile) {
        // A ring holds segments + 1 vertices, the last one back at the first one's place, so the
        // triangle loop can use s + 1 without wrapping.
        for (int s = 0; s <= segments; ++s) {
            float a = float(s) / float(segments) * glm::two_pi<float>();
            float ca = std::cos(a), sa = std::sin(a);
            glm::vec3 pos(p[0] * ca, p[1], p[0] * sa);
            glm::vec3 n(p[2] * ca, p[3], p[2] * sa);
            float len = glm::length(n);
            b.Add(pos, len > 0.0f ? n / len : glm::vec3(0, 1, 0));
        }
    }
    uint32_t ring = uint32_t(segments + 1);
    // Joins ring r to ring r + 1. With 24 segments a ring has 25 vertices, so segment 3 of ring 1
    // starts at base + 28 and the vertex above it is base + 53. Where the radius is 0, as at the
    // cone's tip, the ring shrinks to a point and one of the two triangles has no area.
    for (size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + uint32_t(r) * ring + uint32_t(s), c = a + ring;
            // Profiles run bottom to top, so this winding faces outward.
            b.Tri(a, c, a + 1);
            b.Tri(a + 1, c, c + 1);
        }
}

// A fan with its own rim vertices, since the cap's normal differs from that of the side it meets.
// Angles run from +X towards +Z, which is clockwise seen from above, so the upward disc lists its
// rim in reverse.
void Disc(Builder& b, float y, float radius, bool up, int segments) {
    glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    uint32_t centre = b.Add({0, y, 0}, n);
    uint32_t first = uint32_t(b.v.size());
    for (int s = 0; s <= segments; ++s) {
        float a = float(s) / float(segments) * glm::two_pi<float>();
        b.Add({radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (int s = 0; s < segments; ++s) {
        if (up)
            b.Tri(centre, first + uint32_t(s) + 1, first + uint32_t(s));
        else
            b.Tri(centre, first + uint32_t(s), first + uint32_t(s) + 1);
    }
}

// Appends rings + 1 points, from pole to equator for the lower half and from equator to pole for
// the upper. Adding the lower half first gives the bottom-to-top order that Lathe's winding
// depends on.
void Hemisphere(std::vector<std::array<float, 4>>& profile, float radius, float centreY, bool top, int rings) {
    for (int r = 0; r <= rings; ++r) {
        float t = float(r) / float(rings);
        float phi = top ? t * glm::half_pi<float>() : -glm::half_pi<float>() + t * glm::half_pi<float>();
        float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({radius * c, centreY + radius * s, c, s});
    }
}

// `seg` segments around; `profileSeg` sets how finely a sphere's or capsule's rounded profile is
// cut (as if it went all the way round), the same step as around when both are equal.
Mesh Make(PrimitiveType type, int seg, int profileSeg) {
    Builder b;
    switch (type) {
        case PrimitiveType::Box:
            Box(b);
            break;
        case PrimitiveType::Sphere: {
            // As many bands pole to pole as half the segments around: square-ish quads.
            std::vector<std::array<float, 4>> profile;
            // Full detail gives 24 / 2 = 12 bands of 15 degrees, the same step as 360 / 24 around.
            const int rings = profileSeg / 2;
            for (int r = 0; r <= rings; ++r) {
                float phi = -glm::half_pi<float>() + float(r) / float(rings) * glm::pi<float>();
                profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
            }
            Lathe(b, profile, seg);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<std::array<float, 4>> profile;
            // A profileSeg of 24 gives 6 rings per end, again 15 degrees each. The lower end stops
            // at y = -0.5 and the upper starts at y = 0.5 with the same radius, so Lathe's band
            // between them becomes the straight side.
            const int rings = std::max(2, (profileSeg + 2) / 4);
            Hemisphere(profile, 0.5f, -0.5f, false, rings);
            Hemisphere(profile, 0.5f, 0.5f, true, rings);
            Lathe(b, profile, seg);
            break;
        }
        case PrimitiveType::Cylinder:
            Lathe(b, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, seg);
            Disc(b, 1.0f, 0.5f, true, seg);
            Disc(b, -1.0f, 0.5f, false, seg);
            break;
        case PrimitiveType::Plane:
            b.QuadFace({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
            break;
        case PrimitiveType::Cone: {
            // Slant normal of a cone with radius 0.5 and height 1.
            float ny = 0.5f, nr = 1.0f;
            Lathe(b, {{0.5f, 0.0f, nr, ny}, {0.0f, 1.0f, nr, ny}}, seg);
            Disc(b, 0.0f, 0.5f, false, seg);
            break;
        }
        case PrimitiveType::Quad:
            b.QuadFace({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
    }
    return Mesh(ToString(type), std::move(b.v), std::move(b.i));
}

bool Round(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder ||
           type == PrimitiveType::Cone;
}

// Ordered from finest to coarsest, which DetailLevelFor relies on when it searches from the end.
constexpr int kSegments[Mesh::kDetailLevels] = {24, 16, 12, 8, 6};

int ClampLevel(int level) { return std::clamp(level, 0, Mesh::kDetailLevels - 1); }

// A sphere's and a capsule's profile is rounded (its rings); a cylinder's and a cone's is straight.
bool RoundProfile(PrimitiveType type) { return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule; }

// The largest radius of a round part's cross-sections once placed: they span the images of the
// unit primitive's x and z axes.
float PartAroundRadius(const Mesh::Part& part) {
    if (!Round(part.type)) return 0.0f;
    glm::mat3 m(part.transform);
    // A sphere scaled by (2, 3, 1) gives 0.5 * 2 = 1 here, and 1.5 in PartProfileRadius, which
    // also counts the y axis.
    return 0.5f * std::max(glm::length(m[0]), glm::length(m[2]));
}

// The radius of a circle that bounds how far a rounded profile bends once placed: the rounded
// ends span the images of all three axes (a stretched capsule's ends are longer than it is wide).
float PartProfileRadius(const Mesh::Part& part) {
    if (!RoundProfile(part.type)) return 0.0f;
    glm::mat3 m(part.transform);
    return 0.5f * std::max({glm::length(m[0]), glm::length(m[1]), glm::length(m[2])});
}

void ComposeInto(const std::vector<Mesh::Part>& parts, int level, int profileLevel, std::vector<MeshVertex>& vertices,
                 std::vector<uint32_t>& indices) {
    for (const Mesh::Part& part : parts) {
        auto prim = Mesh::Primitive(part.type, level, profileLevel);
        // A primitive's indices start at 0, so they are shifted past the vertices of the parts
        // before it.
        uint32_t base = uint32_t(vertices.size());
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling,
        // where the plain matrix would tilt them.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        for (const MeshVertex& v : prim->Vertices()) {
            MeshVertex out;
            out.position = glm::vec3(part.transform * glm::vec4(v.position, 1.0f));
            glm::vec3 n = normalMatrix * v.normal;
            out.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
            out.color = part.color;
            vertices.push_back(out);
        }
        // A mirroring transform, such as a scale of (-1, 1, 1), turns triangles inside out;
        // swapping their last two indices restores the winding.
        bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        const auto& src = prim->Indices();
        for (size_t k = 0; k + 2 < src.size(); k += 3) {
            indices.push_back(base + src[k]);
            indices.push_back(base + src[mirrored ? k + 2 : k + 1]);
            indices.push_back(base + src[mirrored ? k + 1 : k + 2]);
        }
    }
}
}  // namespace

// A round primitive's coarser copies come from the primitive cache; a composed mesh's are
// composed again from coarser parts on first use.
struct Mesh::DetailSource {
    bool primitive = false;
    PrimitiveType type = PrimitiveType::Box;
    std::string name;
    std::vector<Part> parts;
    // Guards composed. A filled slot is not replaced, so pointers from Detail stay valid while a
    // mesh shares this source.
    std::mutex mutex;
    // By level around, then level of the profile.
    std::array<std::array<std::unique_ptr<const Mesh>, kDetailLevels>, kDetailLevels> composed;
};

int Mesh::DetailSegments(int level) { return kSegments[ClampLevel(level)]; }

int Mesh::DetailLevelFor(float radiusPixels, float tolerancePixels, float chordPixels) {
    // Tries the coarsest level first and returns the first that meets both limits. With the
    // default limits, a radius of 10 pixels fails at 12 segments because the chord is 5.18 pixels
    // long, though the outline is only 0.34 off, so 16 segments (level 1) is chosen.
    for (int level = kDetailLevels - 1; level > 0; --level) {
        float half = glm::pi<float>() / float(kSegments[level]);
        if (radiusPixels * (1.0f - std::cos(half)) <= tolerancePixels && 2.0f * radiusPixels * std::sin(half) <= chordPixels)
            return level;
    }
    return 0;
}

const Mesh* Mesh::Detail(int level) const { return Detail(level, level); }

const Mesh* Mesh::Detail(int level, int profileLevel) const {
    level = ClampLevel(level);
    // Without a rounded profile the profile's level changes nothing: the copy of its level around.
    profileLevel = _profileRadius > 0.0f ? ClampLevel(profileLevel) : level;
    // Coarser copies are built without a source of their own, so they return themselves whatever
    // level is asked for.
    if (!_detail || (level == 0 && profileLevel == 0)) return this;
    // The pointer outlives this temporary shared_ptr because Primitive's static cache holds
    // another reference.
    if (_detail->primitive) return Primitive(_detail->type, level, profileLevel).get();
    // ComposeInto takes Primitive's mutex while this one is held. Primitive takes no further lock
    // under its own, and that order must stay so to rule out a deadlock.
    std::lock_guard lock(_detail->mutex);
    auto& slot = _detail->composed[size_t(level)][size_t(profileLevel)];
    if (!slot) {
        std::vector<MeshVertex> vertices;
        std::vector<uint32_t> indices;
        ComposeInto(_detail->parts, level, profileLevel, vertices, indices);
        slot = std::make_unique<const Mesh>(_detail->name, std::move(vertices), std::move(indices));
    }
    return slot.get();
}

const char* ToString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return "Box";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Cone: return "Cone";
        case PrimitiveType::Quad: return "Quad";
    }
    return "Unknown";
}

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : _name(std::move(name)), _vertices(std::move(vertices)), _indices(std::move(indices)), _id(s_nextMeshId++) {
    ComputeBounds();
    ComputeFaceted();
}

void Mesh::ComputeFaceted() {
    _faceted = !_indices.empty();
    // Must come before the triangle loop, which reads vertices by index without a bounds check.
    for (uint32_t i : _indices)
        if (i >= _vertices.size()) _faceted = false;
    for (size_t k = 0; _faceted && k + 2 < _indices.size(); k += 3) {
        const MeshVertex& a = _vertices[_indices[k]];
        for (size_t j = 1; j < 3 && _faceted; ++j) {
            const MeshVertex& b = _vertices[_indices[k + j]];
            // Exact comparison is enough: QuadFace gives all its corners the same normal, and
            // ComposeInto puts them through the same matrix.
            _faceted = a.normal == b.normal && a.color == b.color;
        }
    }
}

void Mesh::ComputeBounds() {
    if (_vertices.empty()) return;
    // Starting from a real vertex keeps the origin out of the bounds of a mesh that lies away from
    // it. An empty mesh keeps zero bounds.
    _min = _max = _vertices.front().position;
    for (const auto& v : _vertices) {
        _min = glm::min(_min, v.position);
        _max = glm::max(_max, v.position);
    }
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type, int detailLevel) {
    return Primitive(type, detailLevel, detailLevel);
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type, int detailLevel, int profileLevel) {
    // The 7 is the number of PrimitiveType values, used as the first index, and has to grow with
    // the enum.
    static std::array<std::array<std::array<std::shared_ptr<const Mesh>, kDetailLevels>, kDetailLevels>, 7> cache;
    static std::mutex mutex;
    // Levels that make no difference to a type fold into one slot: a cylinder asked for (2, 4)
    // shares the mesh of (2, 2), and a box uses (0, 0).
    int level = Round(type) ? ClampLevel(detailLevel) : 0;
    int profile = RoundProfile(type) ? ClampLevel(profileLevel) : level;
    std::lock_guard lock(mutex);
    auto& slot = cache[size_t(type)][size_t(level)][size_t(profile)];
    if (!slot) {
        Mesh m = Make(type, kSegments[level], kSegments[profile]);
        if (level == 0 && profile == 0 && Round(type)) {
            m._detail = std::make_shared<DetailSource>();
            m._detail->primitive = true;
            m._detail->type = type;
            m._roundRadius = m._aroundRadius = 0.5f;
            m._profileRadius = RoundProfile(type) ? 0.5f : 0.0f;
        }
        slot = std::make_shared<const Mesh>(std::move(m));
    }
    return slot;
}

std::shared_ptr<const Mesh> Mesh::Compose(std::string name, const std::vector<Part>& parts) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    ComposeInto(parts, 0, 0, vertices, indices);
    Mesh m(name, std::move(vertices), std::move(indices));
    for (const Part& part : parts) {
        m._aroundRadius = std::max(m._aroundRadius, PartAroundRadius(part));
        m._profileRadius = std::max(m._profileRadius, PartProfileRadius(part));
    }
    m._roundRadius = std::max(m._aroundRadius, m._profileRadius);
    // With flat parts only, no source is attached and the mesh reports a single level.
    if (m._roundRadius > 0.0f) {
        m._detail = std::make_shared<DetailSource>();
        m._detail->name = std::move(name);
        // Copied because Detail composes the coarser levels from the parts later, after the
        // caller's list may be gone.
        m._detail->parts = parts;
    }
    return std::make_shared<const Mesh>(std::move(m));
}

}  // namespace engine
