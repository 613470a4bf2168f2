#pragma once
// Holds the game back until the ad wrapper is ready, starts analytics, then wakes the game root
// and removes the loading object.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Veskar {
class AdsManager;
}

class FirstSceneLoader : public engine::Component {
public:
    engine::GameObject* game = nullptr;
    engine::GameObject* delete_ = nullptr;  // the loading object

    // Real seconds the loader waits for the ad wrapper before it goes on without ads.
    static constexpr float AdsWaitLimitSeconds = 10.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool Loading() const { return _loading; }

private:
    void OnAdsManagerInitialized();
    void Unsubscribe();
    engine::Routine LoadingRoutine();
    engine::Routine Watchdog();
    bool WaitOver() const;
    bool DeadlinePassed() const;

    engine::Handle<Veskar::AdsManager> _ads;
    double _deadline = 0.0;
    bool _subscribed = false;
    bool _loading = false;
    bool _timedOut = false;
};
