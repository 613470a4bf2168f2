#pragma once
// Creates popups from their templates and shows one at a time; the others wait, inactive, in a
// first-in, first-out queue. The queue and the current slot hold handles, so a popup destroyed
// while it waits is skipped rather than shown.
#include <deque>
#include <functional>
#include <memory>

#include "ScriptableObject/Prefabs.h"
#include "UI/IPopup.h"
#include "UI/PopupsName.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class UIFactory : public engine::Component {
public:
    using Initializer = std::function<void(IPopup*)>;

    // Scene data: where popups are created and the popup template list.
    void SetCanvasParent(engine::Transform* parent);
    void SetPrefabs(std::shared_ptr<const Prefabs> prefabs) { _uiPrefabs = std::move(prefabs); }

    // Creates the popup now and returns its object (null when the template cannot be made).
    engine::GameObject* CreatePopup(PopupsName popupsName, Initializer initialize = {}, bool immediatelyShow = true,
                                    bool ignoreQueue = false);
    // The same after `delay` seconds of game time; dropped if the factory is destroyed first.
    void CreatePopupWithDelay(PopupsName popupsName, float delay, Initializer initialize = {},
                              bool immediatelyShow = true, bool ignoreQueue = false);

    bool IsPopupActive() const { return _isPopupActive; }
    IPopup* CurrentPopup() const { return _currentPopup.Get(); }
    size_t QueuedCount() const { return _popupsQueue.size(); }

    void OnDestroy() override;

private:
    void Show(engine::GameObject& object, IPopup& popup);
    void OnPopupClose();

    engine::Handle<engine::GameObject> _canvasParent;
    std::shared_ptr<const Prefabs> _uiPrefabs;
    std::deque<engine::Handle<engine::GameObject>> _popupsQueue;
    bool _isPopupActive = false;
    engine::Handle<IPopup> _currentPopup;
    engine::CompositeDisposable _disposable;  // the delayed creations still pending
};
