/*
 * Moves every piece each frame while working and recycles the leading one through a queue ordered
 * front to back. Init must succeed before Working(true) has any effect: it checks the pieces,
 * records the turning point and builds the queue. The subscription both drives the movement and
 * tells whether the road is working.
 */
#include "Lobby/InfiniteRoad.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Observable.h"
#include "engine/core/Time.h"

void InfiniteRoad::Init() {
    _roadQueue.clear();
    _ready = false;
    if (_roadObjects.size() < 2) {
        engine::Log::Error("InfiniteRoad.Init: the road has {0} pieces, at least two are needed; it stays still.",
                           _roadObjects.size());
        return;
    }
    // All pieces are checked up front because the lines below use them without a test.
    for (const auto& piece : _roadObjects)
        if (!piece.Get()) {
            engine::Log::Error("InfiniteRoad.Init: a road piece is missing; the road stays still.");
            return;
        }
    // The last piece's starting z serves both as the point where a piece turns back and as the
    // length it is sent back by. That keeps the spacing even when the first piece starts at z = 0.
    _maxDistance = _roadObjects.back()->transform().LocalPosition().z;
    float step = _roadObjects[1]->transform().LocalPosition().z - _roadObjects[0]->transform().LocalPosition().z;
    for (size_t i = 1; i < _roadObjects.size(); ++i) {
        float gap = _roadObjects[i]->transform().LocalPosition().z - _roadObjects[i - 1]->transform().LocalPosition().z;
        // Uneven spacing is only reported; the road still runs, with the gaps it was given.
        if (std::fabs(gap - step) > 1e-3f) {
            engine::Log::Warning("InfiniteRoad.Init: the road pieces are not evenly spaced (piece {0}).", i);
            break;
        }
    }
    for (auto it = _roadObjects.rbegin(); it != _roadObjects.rend(); ++it) _roadQueue.push_back(*it);
    _ready = true;
}

void InfiniteRoad::Working(bool working) {
    // Disposing first means repeated calls with true leave a single subscription; two would move
    // the road at double speed.
    _subscription.Dispose();
    if (!working) return;
    if (!_ready) return;  // logged at Init
    _subscription = engine::Observable::EveryUpdate().Subscribe([this](int64_t) { MoveObjects(); });
    _subscription.AddTo(*this);
}

void InfiniteRoad::MoveObjects() {
    if (!_ready) return;
    float distance = _movementSpeed * engine::Time::DeltaTime();
    for (const auto& handle : _roadObjects)
        if (engine::GameObject* object = handle.Get()) {
            engine::Transform* piece = &object->transform();
            // Each piece advances along its own forward axis, scaled by frame time so the speed
            // does not depend on the frame rate.
            piece->SetLocalPosition(piece->LocalPosition() + piece->LocalRotation() * glm::vec3(0.0f, 0.0f, distance));
        }

    engine::GameObject* headObject = _roadQueue.front().Get();
    engine::Transform* head = headObject ? &headObject->transform() : nullptr;
    // Only the front piece needs testing, since the others are behind it. At most one is recycled
    // per call.
    if (!head || head->LocalPosition().z < _maxDistance) return;
    _roadQueue.pop_front();
    engine::GameObject* next = _roadQueue.front().Get();
    float nextZ = next ? next->transform().LocalPosition().z : head->LocalPosition().z;
    // With pieces at 0, 10 and 20, a step of 0.1 puts the front one at 20.1 and the next at 10.1.
    // The front one goes to 10.1 - 20 = -9.9, exactly 10 behind the piece at 0.1. Measuring from
    // the next piece rather than from a fixed start carries the overshoot along, so no gap builds
    // up.
    head->SetLocalPosition({0.0f, 0.0f, nextZ - _maxDistance});
    _roadQueue.emplace_back(headObject);
}

void InfiniteRoad::OnDestroy() { _subscription.Dispose(); }

// Positions are listed in scene order, not queue order, and a piece that no longer exists is left
// out.
void InfiniteRoad::Describe(nlohmann::ordered_json& description) const {
    auto z = nlohmann::ordered_json::array();
    for (const auto& piece : _roadObjects)
        if (engine::GameObject* o = piece.Get()) z.push_back(o->transform().LocalPosition().z);
    description["working"] = IsWorking();
    description["pieceZ"] = std::move(z);
}
