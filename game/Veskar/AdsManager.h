/*
 * A start request sets a flag, and the next Update turns it into readiness and raises the shared
 * event, so listeners hear of it outside the InitializeMediation call.
 */
#pragma once
// Interim ad wrapper: reports initialised and ready on the next frame.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Veskar {

class AdsManager : public engine::Component {
public:
    static inline engine::Handle<AdsManager> Instance;
    static inline engine::Event<> OnAdsManagerInitialized;
    void Awake() override { Instance = engine::Handle<AdsManager>(this); }
    void InitializeMediation() { _starting = true; }
    bool IsReady() const { return _ready; }
    void Update() override {
        // _ready blocks a second event and is set first, so a listener that asks IsReady gets
        // true.
        if (_starting && !_ready) {
            _ready = true;
            OnAdsManagerInitialized.Invoke();
        }
    }

private:
    bool _starting = false;
    bool _ready = false;
};

}  // namespace Veskar
