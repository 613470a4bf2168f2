/*
 * Runs a battle offer from request to reward. ShowOffer opens the popup at once or after a delay,
 * and the popup's buttons lead through the derived class to PayStep, AdStep or NoThanksStep.
 * Payment and ad both pass CanSucceed before SuccessStep applies the reward and closes the popup.
 * The panel handle marks the offer as open, and the close event clears it together with the
 * listeners. Handles are checked again after each wait, because the battle, the popup or the offer
 * may have gone by then.
 */
#include "Rewards/RewardBase.h"

#include <string>

#include "Audio/AudioManager.h"
#include "Bank.h"
#include "Battle/Player/PlayerController.h"
#include "BattleController.h"
#include "GameManager.h"
#include "Rewards/RewardedAdViewer.h"
#include "UI/CanvasSwitcher.h"
#include "UI/PayAdNoPanel.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Observable.h"
#include "engine/core/Scene.h"

using CorvaltAnalytics::AnalyticsEvents;

namespace {
void Play(Sound sound) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(sound, false);
}
}  // namespace

void RewardBase::InjectDependencies(engine::Injector& injector) { injector.Call(this, &RewardBase::Construct); }

bool RewardBase::ShowOffer(UIFactory* factory, BattleController* controller, CanvasSwitcher* switcher) {
    uiFactory = factory;
    battleController = controller;
    canvasSwitcher = switcher;
    // Read before the opening, which can clear canShow within this same call; the caller must
    // still learn that the offer was allowed.
    bool could = canShow;
    if (!could) return false;
    // Its popup is open already (two medkit stations filled in one step): that popup answers for
    // both. A second one would cover the first, and the first's buttons would then act on it.
    if (PayAdNoPanel* open = payAdNoPanel.Get(); open && !open->IsDestroyed()) return true;
    if (Data().delayed) {
        // Held by the offer, so a popup due after the battle is left is never made.
        _pending.Clear();
        engine::Handle<RewardBase> self(this);
        engine::Observable::Timer(PopupDelay)
            .Subscribe([self](int64_t) {
                if (RewardBase* offer = self.Get()) offer->OpenPopup();
            })
            .AddTo(_pending);
    } else {
        OpenPopup();
    }
    return could;
}

void RewardBase::OpenPopup() {
    const Offer& offer = Data();
    UIFactory* factory = uiFactory.Get();
    engine::GameObject* object = nullptr;
    if (factory) {
        engine::Handle<RewardBase> self(this);
        object = factory->CreatePopup(PopupsName::PayAdNo, [self](IPopup* popup) {
            if (RewardBase* r = self.Get()) r->OnPopupCreated(popup);
        }, true, true);
    }
    // Success needs both the panel, stored by the creation callback, and a living object; either
    // one missing falls through to the failure path.
    if (payAdNoPanel.Get() && object && !object->IsDestroyed()) return;

    engine::Log::Error("{0}.Show: the \"PayAdNo\" popup cannot be made; the offer is skipped.", TypeName());
    // The object exists but has no usable panel, so it is removed instead of covering the battle
    // with buttons that nothing answers.
    if (object && !object->IsDestroyed() && !payAdNoPanel.Get()) {
        if (IPopup* other = object->GetComponent<IPopup>()) other->DestroyPopup();
        else object->GetScene().Destroy(object);
    }
    payAdNoPanel.Reset();
    // Show has already answered that the offer opens: without a panel the battle must end here.
    if (offer.gameOverOnNoThanks) {
        // Spends the offer, so a later Show answers false until DefaultValues re-arms it.
        canShow = false;
        OpenGameOver();
    }
}

void RewardBase::OnPopupCreated(IPopup* popup) {
    auto* panel = dynamic_cast<PayAdNoPanel*>(popup);
    if (!panel) return;
    const Offer& offer = Data();
    // The once-per-battle chance is used up only when a real panel exists, not when Show is
    // called; an opening dropped during the delay leaves it available.
    if (offer.oncePerBattle) canShow = false;
    // Must precede Subscribe, which finds the panel through this handle.
    payAdNoPanel = panel;
    panel->SetText(offer.title, offer.redMessage, std::to_string(offer.cost));
    Subscribe();
    if (CanvasSwitcher* switcher = canvasSwitcher.Get()) switcher->StatusBarShow(true);
}

void RewardBase::Subscribe() {
    PayAdNoPanel* panel = payAdNoPanel.Get();
    if (!panel) return;
    // Drops earlier listeners first, so a repeated call does not make one tap act twice.
    Unsubscribe();
    // The handler is virtual, so the pointer to it reaches the derived offer's override.
    if (auto* b = panel->payButton.Get()) _payToken = b->onClick.AddListener(this, &RewardBase::OnPayClicked);
    if (auto* b = panel->adButton.Get()) _adToken = b->onClick.AddListener(this, &RewardBase::OnAdClicked);
    if (auto* b = panel->noThanksButton.Get())
        _noThanksToken = b->onClick.AddListener(this, &RewardBase::OnNoThanksClicked);
    _closeToken = panel->OnClose().AddListener(this, &RewardBase::OnPopupClosed);
}

void RewardBase::Unsubscribe() {
    if (PayAdNoPanel* panel = payAdNoPanel.Get()) {
        if (auto* b = panel->payButton.Get()) b->onClick.RemoveListener(_payToken);
        if (auto* b = panel->adButton.Get()) b->onClick.RemoveListener(_adToken);
        if (auto* b = panel->noThanksButton.Get()) b->onClick.RemoveListener(_noThanksToken);
        panel->OnClose().RemoveListener(_closeToken);
    }
    _payToken = _adToken = _noThanksToken = _closeToken = {};
}

// Runs when the popup closes while still subscribed, whatever closed it, and takes back the status
// bar that OnPopupCreated raised.
void RewardBase::OnPopupClosed() {
    Unsubscribe();
    payAdNoPanel.Reset();
    if (CanvasSwitcher* switcher = canvasSwitcher.Get()) switcher->StatusBarHide();
}

bool RewardBase::CanSucceed(const char* where) const {
    if (GameManager::GameMode != GameMode::Battle || !battleController.Get()) {
        engine::Log::Error("{0}.{1}: the battle is over; nothing is paid.", TypeName(), where);
        return false;
    }
    return true;
}

void RewardBase::PayStep() {
    PayAdNoPanel* panel = payAdNoPanel.Get();
    if (!panel || panel->IsDestroyed()) return;  // a second tap after the popup closed
    const Offer& offer = Data();
    // Checked before the diamonds are taken, so a player is not charged for a reward that can no
    // longer be applied.
    if (!CanSucceed("OnPayClicked")) {
        panel->DestroyPopup();
        Play(Sound::ButtonClickFail);
        return;
    }
    // The subtraction is the condition itself: the reward and the spending record follow only when
    // it succeeded. On a shortage the popup stays open, so the ad is still a choice.
    if (bank && bank->TrySubtractCurrency(CurrencyType::Diamonds, offer.cost)) {
        SuccessStep();
        AnalyticsEvents::SendHardSpend(offer.record);
        Play(Sound::ButtonClick);
    } else {
        engine::Log::Info("{0}", offer.shortageMessage);
        Play(Sound::ButtonClickFail);
    }
}

// The reward is applied before the popup closes. Callers must have passed CanSucceed, since this
// step repeats only the null check on the controller.
void RewardBase::SuccessStep() {
    if (BattleController* controller = battleController.Get()) Succeed(*controller);
    if (PayAdNoPanel* panel = payAdNoPanel.Get()) panel->DestroyPopup();
}

void RewardBase::AdStep() {
    PayAdNoPanel* panel = payAdNoPanel.Get();
    if (!panel || panel->IsDestroyed()) return;
    // Locked before the request because the answer can come inside this call, as it does below
    // when there is no viewer; it also blocks paying while the ad runs.
    panel->InteractableButtons(false);
    engine::Handle<RewardBase> self(this);
    engine::Handle<PayAdNoPanel> asked(panel);
    auto answer = [self, asked](bool success) {
        RewardBase* offer = self.Get();
        PayAdNoPanel* open = asked.Get();
        // The popup or the offer went while the ad ran (a teardown, a close elsewhere).
        if (!offer || !open || open->IsDestroyed() || offer->payAdNoPanel.Get() != open) {
            engine::Log::Warning("RewardBase: an ad answer arrived after its offer closed; it is ignored.");
            return;
        }
        open->InteractableButtons(true);
        if (!success) {
            engine::Log::Info("Пользователь закрыл рекламу или произошла ошибка");
            return;
        }
        engine::Log::Info("Пользователь успешно посмотрел рекламу!");
        // Checked after the ad rather than before it, because the battle can end or the character
        // can die while it plays.
        if (!offer->CanSucceed("OnAdClicked")) {
            open->DestroyPopup();
            return;
        }
        offer->SuccessStep();
    };
    if (RewardedAdViewer* viewer = RewardedAdViewer::Instance.Get()) {
        viewer->ShowRewardedAd(answer, Data().placement);
    } else {
        engine::Log::Error("{0}.OnAdClicked: there is no rewarded-ad viewer.", TypeName());
        answer(false);
    }
    Play(Sound::ButtonClick);
}

void RewardBase::NoThanksStep() {
    PayAdNoPanel* panel = payAdNoPanel.Get();
    if (!panel || panel->IsDestroyed()) return;
    // Closed before the game-over popup opens, so the status bar is hidden by the close event
    // first.
    panel->DestroyPopup();
    if (Data().gameOverOnNoThanks) OpenGameOver();
    Play(Sound::ButtonClick);
}

void RewardBase::OpenGameOver() {
    if (UIFactory* factory = uiFactory.Get()) factory->CreatePopup(PopupsName::GameOver, {}, true, true);
}

// Leaving the battle (its objects go inactive) closes an offer still open and drops one still
// due; the lobby's status bar is left as the lobby set it.
void RewardBase::OnDisable() {
    // Clear rather than Dispose, because ShowOffer puts new timers into the same holder in a later
    // battle.
    _pending.Clear();
    ClosePopupQuietly();
}

void RewardBase::OnDestroy() {
    _pending.Dispose();
    Unsubscribe();
    payAdNoPanel.Reset();
}

// Unsubscribing before the popup is destroyed keeps OnPopupClosed from running, and with it the
// hiding of the status bar. The pointer is taken first because the handle is emptied before the
// popup is closed.
void RewardBase::ClosePopupQuietly() {
    PayAdNoPanel* panel = payAdNoPanel.Get();
    Unsubscribe();
    payAdNoPanel.Reset();
    if (panel && !panel->IsDestroyed()) panel->DestroyPopup();
}
