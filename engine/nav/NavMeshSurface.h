#pragma once
// Bakes the scene's navigation mesh at run time from the static colliders (and navigation
// sources) of the chosen layers, carving out the obstacles.
#include "engine/core/Component.h"
#include "engine/nav/NavMeshTypes.h"

#include <future>
#include <memory>
#include <string>
#include <vector>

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
    // first frame after it is ready. A request while one runs is kept and started when that one
    // ends. A result is never put in use when a synchronous bake (or RemoveData) came after its
    // start, nor when an object its geometry came from has been destroyed meanwhile.
    bool UpdateNavMesh();
    bool IsUpdating() const { return _pending.valid(); }
    bool UpdateQueued() const { return _updateQueued; }
    void RemoveData();
    const std::shared_ptr<const NavMeshData>& Data() const { return _data; }
    const std::string& LastError() const { return _lastError; }
    // Gathers what a bake would use; with `sources`, also the components the geometry came from.
    NavMeshBuildInput CollectInput(std::vector<Handle<Component>>* sources = nullptr) const;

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
    void StartUpdate();

    std::future<Result> _pending;
    uint64_t _pendingGeneration = 0;
    std::vector<Handle<Component>> _pendingSources;
    uint64_t _generation = 0;  // moves on with every synchronous bake or removal
    bool _updateQueued = false;
    std::string _lastError;
};

}  // namespace engine
