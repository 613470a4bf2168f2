#pragma once
// Bakes the scene's navigation mesh at run time from the static colliders (and navigation
// sources) of the chosen layers, carving out the obstacles.
#include "engine/core/Component.h"
#include "engine/nav/NavMeshTypes.h"

#include <future>
#include <memory>
#include <string>

namespace engine {

class NavMeshData;

class NavMeshSurface : public Component {
public:
    enum class CollectObjects { All, Children };

    uint32_t layerMask = 0xFFFFFFFFu;
    CollectObjects collectObjects = CollectObjects::All;
    NavMeshBuildSettings settings;

    // Bakes now and puts the result in use; on failure logs the reason, clears the mesh in use
    // and returns false.
    bool BuildNavMesh();
    // Starts a bake of the current geometry in the background; the result is put in use at the
    // first frame after it is ready. False when one is already running.
    bool UpdateNavMesh();
    bool IsUpdating() const { return _pending.valid(); }
    void RemoveData();
    const std::shared_ptr<const NavMeshData>& Data() const { return _data; }
    const std::string& LastError() const { return _lastError; }
    // Gathers what a bake would use.
    NavMeshBuildInput CollectInput() const;

    // With synchronous updates (headless runs that must repeat exactly) UpdateNavMesh bakes at once.
    static void SetSynchronousUpdates(bool synchronous);
    static bool SynchronousUpdates();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Result {
        std::shared_ptr<NavMeshData> data;
        std::string error;
    };
    bool Install(Result result, const char* method);

    std::shared_ptr<const NavMeshData> _data;
    std::future<Result> _pending;
    std::string _lastError;
};

}  // namespace engine
