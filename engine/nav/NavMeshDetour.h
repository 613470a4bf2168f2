#pragma once
// Engine-private: the Detour objects behind a NavMeshData. Include only from engine .cpp files.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine {

struct NavMeshDetour {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    NavMeshDetour() {
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
    }
    ~NavMeshDetour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    NavMeshDetour(const NavMeshDetour&) = delete;
    NavMeshDetour& operator=(const NavMeshDetour&) = delete;
};

}  // namespace engine
