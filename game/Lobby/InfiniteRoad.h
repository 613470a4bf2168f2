#pragma once
// The endless road behind the lobby character: evenly spaced pieces glide forward and the one
// that reaches the far end moves back behind the last, so the road never runs out.
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspectable.h"

class InfiniteRoad : public engine::Component, public engine::Inspectable {
public:
    // Scene data: the pieces back to front, evenly spaced along the parent's z.
    std::vector<engine::Handle<engine::GameObject>> _roadObjects;
    float _movementSpeed = 5.0f;

    void Init();
    void Working(bool working);
    void MoveObjects();

    bool IsWorking() const { return !_subscription.IsDisposed(); }
    float MaxDistance() const { return _maxDistance; }

    void OnDestroy() override;
    void Describe(nlohmann::ordered_json& description) const override;

private:
    float _maxDistance = 0.0f;
    std::deque<engine::Handle<engine::GameObject>> _roadQueue;  // the frontmost first
    engine::Disposable _subscription;
    bool _ready = false;
};
