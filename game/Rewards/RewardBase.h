#pragma once
// A battle offer paid with diamonds or a rewarded ad: revive, more time, a medkit. The offer opens
// the PayAdNo popup, takes the payment or runs the ad, and on success calls the battle controller.
// While its popup is open the balances are shown above everything.
#include <string>

#include "CorvaltAnalytics/AnalyticsEvents.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Bank;
class BattleController;
class CanvasSwitcher;
class IPopup;
class PayAdNoPanel;
class UIFactory;

class RewardBase : public engine::Component {
public:
    bool canShow = true;
    engine::Handle<PayAdNoPanel> payAdNoPanel;

    void Construct(Bank* b) { bank = b; }
    void InjectDependencies(engine::Injector& injector) override;

    // Opens the offer if it may still be shown; answers whether it could (the caller ends the
    // battle itself when it could not).
    virtual bool Show(UIFactory* factory, BattleController* controller, CanvasSwitcher* switcher) = 0;
    virtual void OnPayClicked() = 0;
    virtual void OnAdClicked() = 0;
    virtual void OnNoThanksClicked() = 0;

    // Re-arms the offer for the next battle.
    void DefaultValues() { canShow = true; }

    // What makes one offer differ from another.
    struct Offer {
        int cost;
        const char* placement;
        CorvaltAnalytics::AnalyticsEvents::HardSpendOffer record;
        const char* title;
        const char* redMessage;
        bool delayed;          // opens 2 s after Show
        bool oncePerBattle;
        bool gameOverOnNoThanks;
        const char* shortageMessage;
    };
    virtual const Offer& Data() const = 0;

    void OnDisable() override;
    void OnDestroy() override;

protected:
    static constexpr float PopupDelay = 2.0f;

    // The shared steps the offers' overrides run.
    bool ShowOffer(UIFactory* factory, BattleController* controller, CanvasSwitcher* switcher);
    void PayStep();
    void AdStep();
    void NoThanksStep();
    // The battle-controller call of a successful payment or ad.
    virtual void Succeed(BattleController& controller) = 0;
    // Whether the success step can still help: the battle is on and the character is in a state
    // the offer can act on. Logs the reason when not.
    virtual bool CanSucceed(const char* where) const;

    void Subscribe();
    void Unsubscribe();
    void OnPopupClosed();

    engine::Handle<UIFactory> uiFactory;
    engine::Handle<BattleController> battleController;
    engine::Handle<CanvasSwitcher> canvasSwitcher;
    Bank* bank = nullptr;

private:
    void OpenPopup();
    void OnPopupCreated(IPopup* popup);
    void SuccessStep();
    void ClosePopupQuietly();
    void OpenGameOver();

    engine::CompositeDisposable _pending;  // the delayed opening
    engine::EventToken _payToken, _adToken, _noThanksToken, _closeToken;
};
