/*
 * Offers a random number of keys for a rewarded ad, through a popup or through the lobby's ad
 * button. Both ways ask the same ad viewer and end in RewardStep, which pays the keys, hides the
 * button and starts the rest period. The two share one drawn amount and one ready flag. While the
 * offer rests, neither form opens; a one-second timer counts the rest down and makes the offer
 * ready again. Listener tokens are kept so that the popup and the button can be unbound
 * separately.
 */
#include "Rewards/OutOfKeysReward.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "Bank.h"
#include "GlobalTimerTick.h"
#include "Rewards/RewardedAdViewer.h"
#include "UI/AdOrClosePanel.h"
#include "UI/AnimateRewardButton.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace {
void Click() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

std::string KeysText(int keys) { return fmt::format("+{0} KEYS", keys); }

// Asks for the ad; without a viewer the answer is a refusal, as for an ad that is not loaded.
void RequestAd(RewardedAdViewer::RewardCallback answer) {
    if (RewardedAdViewer* viewer = RewardedAdViewer::Instance.Get()) {
        viewer->ShowRewardedAd(std::move(answer), OutOfKeysReward::Placement);
    } else {
        engine::Log::Error("OutOfKeysReward: there is no rewarded-ad viewer.");
        answer(false);
    }
}
}  // namespace

void OutOfKeysReward::InjectDependencies(engine::Injector& injector) {
    injector.Call(this, &OutOfKeysReward::Construct);
}

void OutOfKeysReward::ShowPanel() {
    if (!_canShowRewards) return;
    if (_adOrClosePanel.Get()) return;  // already open: a second would be wired to the same offer
    if (!_uiFactory) {
        engine::Log::Error("OutOfKeysReward.ShowPanel: no popup factory; the offer is not shown.");
        return;
    }
    engine::Handle<OutOfKeysReward> self(this);
    // The setup has to run before CreatePopup returns, because the check below reads the panel
    // handle that it fills. The handle to this offer, rather than a raw pointer, lets the setup do
    // nothing if the offer is gone.
    engine::GameObject* object = _uiFactory->CreatePopup(PopupsName::AdOrClosePanel, [self](IPopup* popup) {
        OutOfKeysReward* offer = self.Get();
        auto* panel = dynamic_cast<AdOrClosePanel*>(popup);
        if (!offer || !panel) return;
        offer->_adOrClosePanel = panel;
        panel->SetText("OUT OF KEYS!", "Watch an ad to get more.", KeysText(offer->_rewardKeys));
        if (auto* b = panel->adButton.Get())
            offer->_popupAdToken = b->onClick.AddListener(offer, &OutOfKeysReward::OnPopupAdClicked);
        if (auto* b = panel->noThanksButton.Get())
            offer->_popupNoThanksToken = b->onClick.AddListener(offer, &OutOfKeysReward::OnNoThanksClicked);
        offer->_popupCloseToken = panel->OnClose().AddListener(offer, &OutOfKeysReward::OnPopupClosed);
    }, true, true);
    // A popup object alone is not enough: if it carries no AdOrClosePanel, the handle is still
    // empty and nothing is wired to it.
    if (!object || !_adOrClosePanel.Get()) {
        engine::Log::Error("OutOfKeysReward.ShowPanel: the \"AdOrClosePanel\" popup cannot be made; the offer stays ready.");
        // Removes an object that was made but cannot serve as the offer, through its own popup
        // interface where it has one, so that it does not stay on screen.
        if (object && !object->IsDestroyed()) {
            if (IPopup* other = object->GetComponent<IPopup>()) other->DestroyPopup();
            else object->GetScene().Destroy(object);
        }
    }
}

void OutOfKeysReward::ShowAdButton() {
    if (!_canShowRewards) return;
    // This replaces the amount both forms share, so a popup opened later shows the same number as
    // the button.
    _rewardKeys = engine::Random::Range(_minRewardKeys, _maxRewardKeys + 1);
    AnimateRewardButton* button = _animateRewardButton.Get();
    if (!button) {
        engine::Log::Error("OutOfKeysReward.ShowAdButton: the lobby's ad button is missing.");
        return;
    }
    button->Show(true, KeysText(_rewardKeys));
    // Repeated calls refresh the text but add no second listener, which would ask for two ads on
    // one tap. RewardStep clears the token, so the next showing binds again.
    if (!_buttonToken)
        if (auto* b = button->adButton.Get()) _buttonToken = b->onClick.AddListener(this, &OutOfKeysReward::OnButtonAdClicked);
}

void OutOfKeysReward::CalculateRandomKeys() { _rewardKeys = engine::Random::Range(_minRewardKeys, _maxRewardKeys + 1); }

void OutOfKeysReward::OnPopupAdClicked() {
    AdOrClosePanel* panel = _adOrClosePanel.Get();
    if (!panel || panel->IsDestroyed()) return;
    // Locked before the request, because without a viewer the refusal comes inside RequestAd.
    // Locking afterwards would undo the unlock made by the answer and leave the popup stuck.
    panel->InteractableButtons(false);
    engine::Handle<OutOfKeysReward> self(this);
    // Remembers the very popup that asked, so an answer cannot act on another one opened in the
    // meantime.
    engine::Handle<AdOrClosePanel> asked(panel);
    RequestAd([self, asked](bool success) {
        OutOfKeysReward* offer = self.Get();
        AdOrClosePanel* open = asked.Get();
        if (!offer || !open || open->IsDestroyed()) {
            engine::Log::Warning("OutOfKeysReward: an ad answer arrived after its popup closed; it is ignored.");
            return;
        }
        // Unlocked for a refusal too, so the player can try again or decline.
        open->InteractableButtons(true);
        if (!success) {
            engine::Log::Info("Пользователь закрыл рекламу или произошла ошибка");
            return;
        }
        engine::Log::Info("Пользователь успешно посмотрел рекламу!");
        offer->RewardStep();
        // Closing comes last and raises the close event, which lets OnPopupClosed drop the
        // listeners and the handle.
        open->DestroyPopup();
    });
    Click();
}

void OutOfKeysReward::OnButtonAdClicked() {
    AnimateRewardButton* button = _animateRewardButton.Get();
    if (!button || !_canShowRewards) return;
    // Locked before the request for the same reason as in the popup: the answer may arrive before
    // RequestAd returns.
    button->InteractableButtons(false);
    engine::Handle<OutOfKeysReward> self(this);
    engine::Handle<AnimateRewardButton> asked(button);
    RequestAd([self, asked](bool success) {
        OutOfKeysReward* offer = self.Get();
        AnimateRewardButton* shown = asked.Get();
        if (!offer || !shown) {
            engine::Log::Warning("OutOfKeysReward: an ad answer arrived after the lobby was gone; it is ignored.");
            return;
        }
        shown->InteractableButtons(true);
        if (!success) {
            engine::Log::Info("Пользователь закрыл рекламу или произошла ошибка");
            return;
        }
        engine::Log::Info("Пользователь успешно посмотрел рекламу!");
        // The popup's ad may have paid while this one ran: one reward per rest.
        if (!offer->_canShowRewards) {
            engine::Log::Warning("OutOfKeysReward: the keys were already paid; this ad pays nothing more.");
            return;
        }
        offer->RewardStep();
    });
    Click();
}

// The common end of both ad paths. The rest starts with the payment, so the ready flag is already
// false when a later answer from the lobby button checks it.
void OutOfKeysReward::RewardStep() {
    if (_bank) _bank->AddCurrency(CurrencyType::Keys, _rewardKeys);
    if (AnimateRewardButton* button = _animateRewardButton.Get()) button->Show(false, "");
    UnbindButton();
    StartCooldown();
}

void OutOfKeysReward::OnNoThanksClicked() {
    AdOrClosePanel* panel = _adOrClosePanel.Get();
    if (!panel || panel->IsDestroyed()) return;
    // Unbinding first means the close event no longer reaches this offer. It also empties the
    // panel handle, so the local pointer is what closes the popup.
    UnbindPopup();
    panel->DestroyPopup();
    Click();
}

// The popup is gone (its ad paid, declined or closed elsewhere): nothing of it is held.
void OutOfKeysReward::OnPopupClosed() { UnbindPopup(); }

// The offer becomes unavailable before the timer is looked up; without a timer nothing counts down
// and it stays that way.
void OutOfKeysReward::StartCooldown() {
    _canShowRewards = false;
    _timeLeft = _cooldownTime;
    if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) {
        tick->RegisterTimer(this, &OutOfKeysReward::Tick);
        _ticking = true;
    } else {
        engine::Log::Error("OutOfKeysReward: there is no one-second timer; the offer stays at rest.");
    }
}

void OutOfKeysReward::Tick() {
    --_timeLeft;
    // With a start of 60, the first tick leaves 59 and the 59th leaves 1, both returning here; the
    // 60th leaves 0 and makes the offer ready.
    if (_timeLeft >= 1) return;
    _canShowRewards = true;
    // The ready flag must be set before this call, since ShowAdButton returns at once while the
    // offer rests. The button comes back only if the player has no key left; otherwise the offer
    // is ready but not advertised.
    if (!_bank || !_bank->HasEnoughCurrency(CurrencyType::Keys, 1)) ShowAdButton();
    if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) tick->UnregisterTimer(this, &OutOfKeysReward::Tick);
    _ticking = false;
}

// Can be called repeatedly: after the first call the handle is empty and the tokens are blank, so
// closing, declining and destruction may all use it.
void OutOfKeysReward::UnbindPopup() {
    if (AdOrClosePanel* panel = _adOrClosePanel.Get()) {
        if (auto* b = panel->adButton.Get()) b->onClick.RemoveListener(_popupAdToken);
        if (auto* b = panel->noThanksButton.Get()) b->onClick.RemoveListener(_popupNoThanksToken);
        panel->OnClose().RemoveListener(_popupCloseToken);
    }
    _popupAdToken = _popupNoThanksToken = _popupCloseToken = {};
    _adOrClosePanel.Reset();
}

void OutOfKeysReward::UnbindButton() {
    if (AnimateRewardButton* button = _animateRewardButton.Get())
        if (auto* b = button->adButton.Get()) b->onClick.RemoveListener(_buttonToken);
    _buttonToken = {};
}

void OutOfKeysReward::OnDestroy() {
    UnbindButton();
    UnbindPopup();
    // The timer holds a registration to this object only while a rest is running; it must be
    // removed before the object goes, or a tick would reach a destroyed component.
    if (_ticking)
        if (GlobalTimerTick* tick = GlobalTimerTick::Instance.Get()) tick->UnregisterTimer(this, &OutOfKeysReward::Tick);
    _ticking = false;
}

void OutOfKeysReward::Describe(nlohmann::ordered_json& description) const {
    description["ready"] = _canShowRewards;
    description["keys"] = _rewardKeys;
    description["ticksLeft"] = _canShowRewards ? 0 : _timeLeft;
    description["popupOpen"] = bool(_adOrClosePanel);
}
