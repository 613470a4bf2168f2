#pragma once
// Triangle meshes: the primitives the game's scenery and characters are made of, and meshes
// composed of several primitives placed by a matrix each.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Cone, Quad };
const char* ToString(PrimitiveType type);

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color{1.0f};  // multiplied with the material colour; composed meshes tint their parts
};

class Mesh {
public:
    Mesh() = default;
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    const std::string& Name() const { return _name; }
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    // Axis-aligned bounds in mesh space.
    glm::vec3 BoundsMin() const { return _min; }
    glm::vec3 BoundsMax() const { return _max; }
    // Changes each time a mesh is made, so a backend can key its GPU buffers on it.
    uint64_t Id() const { return _id; }
    // Every triangle's three corners share one normal and one colour (boxes, planes, quads and
    // meshes composed of them): its lighting is the same all over each triangle.
    bool Faceted() const { return _faceted; }

    // Unit-sized primitives centred on the origin: box 1x1x1, sphere diameter 1, capsule and
    // cylinder height 2 (diameter 1) along Y, plane 10x10 in XZ facing +Y, cone height 1 with base
    // diameter 1 at y = 0, quad 1x1 in XY facing -Z. Shared, made once. Round primitives have
    // coarser levels of detail (level 0 is the full one); other types ignore the level.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type, int detailLevel = 0);
    // A sphere or capsule whose rounded profile (its rings from end to end) is cut at
    // `profileLevel` and its cross-sections at `detailLevel`; other types ignore the profile.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type, int detailLevel, int profileLevel);

    // Levels of detail. Meshes with round surfaces (spheres, capsules, cylinders, cones, and meshes
    // composed with them) have coarser copies with fewer segments around, made on first use and
    // kept; level 0 is the mesh itself. Other meshes have one level and return themselves.
    static constexpr int kDetailLevels = 5;
    // Segments around a round surface at each level; the full mesh has 24.
    static int DetailSegments(int level);
    int DetailLevelCount() const { return _detail ? kDetailLevels : 1; }
    // The copy at `level` (clamped to the levels there are). It lives as long as this mesh.
    const Mesh* Detail(int level) const;
    // The copy whose cross-sections are cut at `level` and whose rounded profiles (spheres' and
    // capsules' rings) at `profileLevel`: a limb is longer than it is wide, so its rounded ends
    // may need more rings than its width needs segments around.
    const Mesh* Detail(int level, int profileLevel) const;
    // The largest radius of the mesh's round surfaces in mesh space (0 when it has none): how far
    // a coarser copy's outline may lie inside the full one's scales with it.
    float RoundRadius() const { return _roundRadius; }
    // The same for the round cross-sections alone, and for the rounded profiles alone (0 without
    // spheres and capsules).
    float AroundRadius() const { return _aroundRadius; }
    float ProfileRadius() const { return _profileRadius; }
    // The coarsest level for a round surface `radiusPixels` in radius on screen whose outline lies
    // within `tolerancePixels` of the round one (a chord falls short by r (1 - cos(pi/segments)))
    // and whose chords are at most `chordPixels` long (2 r sin(pi/segments)), so no flat run shows
    // along a large outline. Close-ups (the lobby's character) keep full detail; a small ball's
    // outline flips a pixel here and there.
    static int DetailLevelFor(float radiusPixels, float tolerancePixels = 0.5f, float chordPixels = 5.0f);

    struct Part {
        PrimitiveType type;
        glm::mat4 transform{1.0f};
        Color color{1.0f};
    };
    // One mesh from several primitives, each placed by its matrix and tinted by its colour.
    static std::shared_ptr<const Mesh> Compose(std::string name, const std::vector<Part>& parts);

private:
    struct DetailSource;
    void ComputeBounds();
    void ComputeFaceted();
    std::string _name;
    std::vector<MeshVertex> _vertices;
    std::vector<uint32_t> _indices;
    glm::vec3 _min{0.0f};
    glm::vec3 _max{0.0f};
    uint64_t _id = 0;
    bool _faceted = false;
    float _roundRadius = 0.0f, _aroundRadius = 0.0f, _profileRadius = 0.0f;
    // What the coarser copies are made from, and the copies once made (shared by copies of this).
    std::shared_ptr<DetailSource> _detail;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
