/*
 * Bakes a triangle soup into a single-tile Detour navigation mesh. The input is checked first,
 * then Recast turns it into voxels, removes what an agent cannot stand on, and derives regions,
 * contours and polygons, which Detour packs into its own format with a query object. Each stage
 * reads the one before it, so the order is fixed. A failing stage sets the error text and returns
 * null, and the intermediate structures are freed on the way out.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshDetour.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace engine {
namespace {

// Detour's query filters pass over polygons that share no flag with them, so each polygon needs a
// nonzero flag.
constexpr unsigned short WalkableFlag = 1;

// Owns the intermediate Recast structures of one bake.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // Members not yet built are null, which the free functions accept, so an early return at any
    // stage is covered.
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshBuildInput& input, const NavMeshBuildSettings& s,
                                                   std::string& error) {
    error.clear();
    // Recast crashes on an empty soup and on one smaller than a cell: refuse both up front.
    if (input.vertices.empty() || input.indices.size() < 3) {
        error = "the geometry is empty";
        return nullptr;
    }
    if (input.indices.size() % 3 != 0) {
        error = fmt::format("the index count {} is not a multiple of 3", input.indices.size());
        return nullptr;
    }
    // Written as negated comparisons so that NaN is refused as well; the radius alone may be zero.
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentRadius >= 0.0f)) {
        error = fmt::format("the settings are invalid (cell size {}, cell height {}, agent height {}, radius {})",
                            s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius);
        return nullptr;
    }
    glm::vec3 bmin(std::numeric_limits<float>::max());
    glm::vec3 bmax(-std::numeric_limits<float>::max());
    size_t solidTriangles = 0;
    for (size_t t = 0; t < input.indices.size(); t += 3) {
        glm::vec3 v[3];
        for (int k = 0; k < 3; ++k) {
            uint32_t idx = input.indices[t + k];
            if (idx >= input.vertices.size()) {
                error = fmt::format("index {} is past the {} vertices", idx, input.vertices.size());
                return nullptr;
            }
            v[k] = input.vertices[idx];
            if (!Finite(v[k])) {
                error = fmt::format("vertex {} is not finite", idx);
                return nullptr;
            }
            bmin = glm::min(bmin, v[k]);
            bmax = glm::max(bmax, v[k]);
        }
        // The cross product's length is twice the area. Single degenerate triangles are let
        // through; a bake with nothing else is refused.
        if (glm::length(glm::cross(v[1] - v[0], v[2] - v[0])) > 1e-8f) ++solidTriangles;
    }
    if (solidTriangles == 0) {
        error = "every triangle is degenerate";
        return nullptr;
    }
    // Height is not tested, as a flat floor has none.
    if (bmax.x - bmin.x < s.cellSize || bmax.z - bmin.z < s.cellSize) {
        error = fmt::format("the geometry ({} x {}) is smaller than one cell ({})", bmax.x - bmin.x, bmax.z - bmin.z,
                            s.cellSize);
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become whole cells, rounded to the cautious side: with cell height 0.2, height 1.9 is
    // 9.5 and becomes 10, and climb 0.5 is 2.5 and becomes 2. With cell size 0.3, radius 0.5
    // becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Areas become cell counts: 2 at cell size 0.25 is 2 / 0.0625 = 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    // Six is the most vertices a Detour polygon holds.
    cfg.maxVertsPerPoly = 6;
    // Given in cells: 6 at cell size 0.3 is 1.8. Below 0.9 it becomes 0, which switches interior
    // height sampling off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    bmax.y += s.agentHeight;  // room above the highest floor
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    RecastParts parts;
    const float* verts = &input.vertices[0].x;
    const int nverts = static_cast<int>(input.vertices.size());
    const int* tris = reinterpret_cast<const int*>(input.indices.data());
    const int ntris = static_cast<int>(input.TriangleCount());

    parts.solid = rcAllocHeightfield();
    if (!parts.solid || !rcCreateHeightfield(&ctx, *parts.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "the height field could not be made";
        return nullptr;
    }
    std::vector<unsigned char> areas(ntris, 0);
    // Steep triangles keep area 0 but are still rasterised, so they block as walls. Recast takes
    // the normal from the winding, so faces wound downwards are not walkable.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *parts.solid, cfg.walkableClimb)) {
        error = "the triangles could not be rasterised";
        return nullptr;
    }
    // Order matters: low obstacles such as kerbs are made walkable first, then spans at ledges and
    // those with too little headroom are taken away.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *parts.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *parts.solid);

    parts.chf = rcAllocCompactHeightfield();
    if (!parts.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *parts.solid, *parts.chf)) {
        error = "the compact height field could not be made";
        return nullptr;
    }
    // Pulls the edges in by the radius, so that an agent's centre can use the whole mesh without
    // its body entering a wall.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *parts.chf)) {
        error = "the walkable area could not be eroded";
        return nullptr;
    }
    // Recast voxelises surfaces, not solids: after erosion, blank what lies inside or on top of
    // each obstacle so that no unreachable island remains there.
    for (const auto& ob : input.obstacles) {
        if (ob.footprint.size() < 3) continue;
        std::vector<float> poly;
        poly.reserve(ob.footprint.size() * 3);
        for (const auto& p : ob.footprint) {
            poly.push_back(p.x);
            poly.push_back(0.0f);
            poly.push_back(p.y);
        }
        // One cell of margin below and above catches surfaces that rounding to voxels has shifted:
        // 0 to 1 at cell height 0.2 clears -0.2 to 1.2.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(ob.footprint.size()), ob.minY - cfg.ch,
                             ob.maxY + cfg.ch, RC_NULL_AREA, *parts.chf);
    }
    // The regions grow from the distance field, so it must be built first. A border of 0 suits a
    // single tile without neighbours.
    if (!rcBuildDistanceField(&ctx, *parts.chf) ||
        !rcBuildRegions(&ctx, *parts.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the regions could not be built";
        return nullptr;
    }
    parts.cset = rcAllocContourSet();
    if (!parts.cset ||
        !rcBuildContours(&ctx, *parts.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *parts.cset)) {
        error = "the contours could not be built";
        return nullptr;
    }
    parts.pmesh = rcAllocPolyMesh();
    if (!parts.pmesh || !rcBuildPolyMesh(&ctx, *parts.cset, cfg.maxVertsPerPoly, *parts.pmesh)) {
        error = "the polygon mesh could not be built";
        return nullptr;
    }
    if (parts.pmesh->npolys == 0) {
        error = "nothing in the geometry is walkable";
        return nullptr;
    }
    // Vertex indices are 16 bits wide and 0xffff is reserved as the null index.
    if (parts.pmesh->nverts >= 0xffff) {
        error = fmt::format("the mesh has {} vertices, more than one tile holds", parts.pmesh->nverts);
        return nullptr;
    }
    parts.dmesh = rcAllocPolyMeshDetail();
    if (!parts.dmesh || !rcBuildPolyMeshDetail(&ctx, *parts.pmesh, *parts.chf, cfg.detailSampleDist,
                                               cfg.detailSampleMaxError, *parts.dmesh)) {
        error = "the detail mesh could not be built";
        return nullptr;
    }
    // Recast puts the surface one cell above the top of the spans it stands on; take that back so
    // that agents stand on the floor rather than a cell above it.
    for (int i = 0; i < parts.dmesh->nverts; ++i) parts.dmesh->verts[i * 3 + 1] -= cfg.ch;
    for (int i = 0; i < parts.pmesh->npolys; ++i) {
        if (parts.pmesh->areas[i] == RC_WALKABLE_AREA) parts.pmesh->areas[i] = 0;
        parts.pmesh->flags[i] = WalkableFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = parts.pmesh->verts;
    params.vertCount = parts.pmesh->nverts;
    params.polys = parts.pmesh->polys;
    params.polyAreas = parts.pmesh->areas;
    params.polyFlags = parts.pmesh->flags;
    params.polyCount = parts.pmesh->npolys;
    params.nvp = parts.pmesh->nvp;
    params.detailMeshes = parts.dmesh->meshes;
    params.detailVerts = parts.dmesh->verts;
    params.detailVertsCount = parts.dmesh->nverts;
    params.detailTris = parts.dmesh->tris;
    params.detailTriCount = parts.dmesh->ntris;
    // These are world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, parts.pmesh->bmin);
    rcVcopy(params.bmax, parts.pmesh->bmax);
    // Polygon vertices are stored as cell offsets from bmin, so lowering it shifts them by the
    // same cell as the detail vertices above.
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) {
        error = "the Detour data could not be made";
        return nullptr;
    }
    auto detour = std::make_unique<NavMeshDetour>();
    detour->mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees navData once it has taken it; on failure it is still
    // ours to free.
    if (!detour->mesh || dtStatusFailed(detour->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        error = "the Detour mesh could not be initialised";
        return nullptr;
    }
    detour->query = dtAllocNavMeshQuery();
    // The query searches the mesh made above with at most 4096 nodes, which limits how far one
    // path search can spread.
    if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh, 4096))) {
        error = "the Detour query could not be initialised";
        return nullptr;
    }
    return std::make_shared<NavMeshData>(std::move(detour), s, parts.pmesh->npolys);
}

}  // namespace engine
