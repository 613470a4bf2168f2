/*
 * Runs the offer popup: sets its texts, holds the no-thanks button back for a countdown and closes
 * the popup. Activate starts a per-frame subscription kept in _disposable; it ends when the time
 * is up, when Activate is called again or when the popup closes or is destroyed.
 */
#include "UI/PayAdNoPanel.h"

#include <nlohmann/json.hpp>

#include "SharedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Observable.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

void PayAdNoPanel::SetText(const std::string& title, const std::string& redMessage, const std::string& price) {
    if (auto* t = _titleTMP.Get()) t->SetText(title);
    if (auto* t = _redMessageTMP.Get()) t->SetText(redMessage);
    if (auto* t = _priceTMP.Get()) t->SetText(price);
}

void PayAdNoPanel::InteractableButtons(bool interactable) {
    for (auto* b : {payButton.Get(), adButton.Get(), noThanksButton.Get()})
        if (b) b->SetInteractable(interactable);
}

void PayAdNoPanel::Activate() {
    engine::ui::Button* noThanks = noThanksButton.Get();
    if (noThanks) noThanks->gameObject().SetActive(false);
    _timerCountdown = SharedData::NoThanksShowTime;
    // Drops a countdown still running from an earlier Activate; two of them would both subtract
    // from the same timer and make it run twice as fast.
    _disposable.Clear();
    engine::Observable::EveryUpdate()
        .Subscribe([this](int64_t) {
            // With 0.01 s left and a frame of 0.016 s the timer reaches -0.006, so the button
            // appears in that frame.
            _timerCountdown -= engine::Time::DeltaTime();
            if (_timerCountdown > 0.0f) return;
            if (engine::ui::Button* b = noThanksButton.Get()) b->gameObject().SetActive(true);
            // Ends the subscription that is running this very lambda, so keep it as the last
            // statement.
            _disposable.Clear();
        })
        .AddTo(_disposable);
}

void PayAdNoPanel::DestroyPopup() {
    if (IsDestroyed()) return;  // a second close in the same frame
    // The countdown stops before the listeners run, so no later frame touches the closing popup.
    _disposable.Dispose();
    if (_onClose.ListenerCount() > 0) _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}

bool PayAdNoPanel::NoThanksShown() const {
    engine::ui::Button* b = noThanksButton.Get();
    return b && b->gameObject().ActiveSelf();
}

void PayAdNoPanel::Describe(nlohmann::ordered_json& description) const {
    // A missing widget is reported as empty text or false, so the description has the same keys
    // either way.
    auto text = [](const engine::Handle<engine::ui::Text>& t) { return t ? t->GetText() : std::string(); };
    auto on = [](const engine::Handle<engine::ui::Button>& b) { return b && b->Interactable(); };
    description["title"] = text(_titleTMP);
    description["redMessage"] = text(_redMessageTMP);
    description["price"] = text(_priceTMP);
    description["interactable"] = {{"pay", on(payButton)}, {"ad", on(adButton)}, {"noThanks", on(noThanksButton)}};
    description["noThanksShown"] = NoThanksShown();
}
