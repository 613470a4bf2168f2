/*
 * Takes a popup from template to screen: CreatePopup instantiates it, runs the initialiser and
 * either calls Show or parks it in the queue. Show occupies the slot and listens for the close;
 * OnPopupClose frees the slot and looks for the next live popup. Delayed requests enter through
 * the same CreatePopup when their timer fires.
 */
#include "UI/UIFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Observable.h"
#include "engine/core/Scene.h"

void UIFactory::SetCanvasParent(engine::Transform* parent) {
    _canvasParent = parent ? &parent->gameObject() : nullptr;
}

engine::GameObject* UIFactory::CreatePopup(PopupsName popupsName, Initializer initialize, bool immediatelyShow,
                                           bool ignoreQueue) {
    if (!_uiPrefabs) {
        engine::Log::Error("UIFactory.CreatePopup: no popup templates are set (popup {0}).", ToString(popupsName));
        return nullptr;
    }
    std::string templateName = _uiPrefabs->Get(int(popupsName));
    if (templateName.empty()) return nullptr;
    engine::GameObject* parent = _canvasParent.Get();
    engine::GameObject* object = GetScene().Instantiate(templateName, parent ? &parent->transform() : nullptr);
    if (!object) return nullptr;

    IPopup* popup = object->GetComponent<IPopup>();
    if (!popup) return object;  // untracked: neither shown, queued nor remembered
    if (initialize) initialize(popup);
    if (object->IsDestroyed()) return object;  // the initialiser closed it

    // ignoreQueue counts just when immediatelyShow is true. With immediatelyShow false the popup
    // is queued even if the slot is free, and waits for a later close to reach it.
    if (!immediatelyShow || (!ignoreQueue && _isPopupActive)) {
        object->SetActive(false);
        _popupsQueue.emplace_back(object);
    } else {
        Show(*object, *popup);
    }
    return object;
}

void UIFactory::Show(engine::GameObject& object, IPopup& popup) {
    // Listening before the popup wakes, so one that closes itself at once still frees the slot.
    _isPopupActive = true;
    _currentPopup = &popup;
    popup.OnClose().AddListener(this, &UIFactory::OnPopupClose);
    object.SetActive(true);
    popup.Activate();
}

void UIFactory::OnPopupClose() {
    _isPopupActive = false;
    // Detached before the next Show, so a further close event from the same popup cannot advance
    // the queue again.
    if (IPopup* current = _currentPopup.Get()) current->OnClose().RemoveListener(this, &UIFactory::OnPopupClose);
    _currentPopup.Reset();
    while (!_popupsQueue.empty()) {
        engine::Handle<engine::GameObject> next = _popupsQueue.front();
        _popupsQueue.pop_front();
        engine::GameObject* object = next.Get();
        if (!object) continue;  // destroyed while it waited
        IPopup* popup = object->GetComponent<IPopup>();
        if (!popup) return;
        Show(*object, *popup);
        return;
    }
}

void UIFactory::CreatePopupWithDelay(PopupsName popupsName, float delay, Initializer initialize, bool immediatelyShow,
                                     bool ignoreQueue) {
    // Written as a negation so that NaN, like zero and negative delays, creates the popup at once.
    if (!(delay > 0.0f)) {
        CreatePopup(popupsName, std::move(initialize), immediatelyShow, ignoreQueue);
        return;
    }
    engine::Observable::Timer(delay)
        .Subscribe([this, popupsName, initialize = std::move(initialize), immediatelyShow, ignoreQueue](int64_t) {
            CreatePopup(popupsName, initialize, immediatelyShow, ignoreQueue);
        })
        .AddTo(_disposable);
}

// The pending timers hold a bare pointer to this factory, so they are cancelled before it goes.
void UIFactory::OnDestroy() { _disposable.Dispose(); }
