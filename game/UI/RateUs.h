#pragma once
// The rate-the-game prompt. It is offered at a lobby entry after the tutorials until the player
// answers: "LOVE IT!" opens the store page and ends it for good; "not much" ends it too (the
// penalty moment is kept with it). The three values are stored together in the save.
#include <functional>
#include <string>

#include "UI/RateUsPanel.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Inspectable.h"

class UIFactory;

class RateUs : public engine::Component, public engine::Inspectable {
public:
    using Action = std::function<void()>;

    void Construct(UIFactory* uiFactory) { _uiFactory = uiFactory; }
    void InjectDependencies(engine::Injector& injector) override;

    // Scene data: the store page the love-it answer opens ("id=" and the identifier are appended).
    std::string StorePage;

    void Init();
    // Opens the prompt when it is allowed and none is waiting or open; true while one is.
    bool Show(Action onRateUsDismissed);
    // The settings panel's rate button: the love-it answer without the dismissal action.
    void RateUsFromSettings();

    bool IsLoveIt() const { return _loveIt; }
    bool CanShow() const { return _canShow; }
    bool IsShowedPanel() const { return _isShowedPanel; }
    const engine::DateTime& PenaltyTime() const { return _pinaltyTime; }
    RateUsPanel* Panel() const { return _rateUsPanel.Get(); }
    // The address the love-it answer opens.
    std::string StoreAddress() const;

    static constexpr double PenaltyTimeInMinutes = 4320;

    void OnDestroy() override;
    void Describe(nlohmann::ordered_json& description) const override;

private:
    void ShowPanel();
    void LoveIt();
    void NotMuch();
    void OnLoveItClicked();
    void OnNotMuchClicked();
    void OnPanelClosed();
    void Store();
    void Unbind();

    bool _canShow = true;
    bool _loveIt = false;
    bool _isShowedPanel = false;
    engine::DateTime _pinaltyTime;
    double _penaltyTimeInMinutes = PenaltyTimeInMinutes;
    Action _onRateUsDismissed;
    engine::Handle<RateUsPanel> _rateUsPanel;
    UIFactory* _uiFactory = nullptr;
    engine::EventToken _notMuchToken{}, _loveItToken{}, _closeToken{};
};
