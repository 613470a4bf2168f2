/*
 * Decides whether the rate prompt may be offered, opens it and carries out the player's answer.
 * Init takes over the saved state and should run before Show, or the default, which allows the
 * prompt, applies. ShowPanel creates the popup and binds its buttons and close event; an answer
 * then updates the flags, stores them, closes the popup and sends an analytics event. The panel
 * handle and the three listener tokens belong together: they are set when the popup is created and
 * cleared by Unbind.
 */
#include "UI/RateUs.h"

#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "CorvaltAnalytics/AnalyticsEvents.h"
#include "SaveManager.h"
#include "UI/UIFactory.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/TimeSpan.h"
#include "engine/platform/Application.h"

using CorvaltAnalytics::AnalyticsEvents;

namespace {
void Click() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

// Keeps letters, digits and - . _ ~ and turns any other byte into % and two hex digits, so a space
// (0x20) becomes "%20". It works on bytes, so a multi-byte UTF-8 character gives several such
// groups.
std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would make the index c >> 4 negative, while here
    // it stays within 0 to 15.
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

void RateUs::InjectDependencies(engine::Injector& injector) { injector.Call(this, &RateUs::Construct); }

void RateUs::Init() {
    // Now stands in as the penalty moment in case no save manager is there to supply a stored one.
    _pinaltyTime = engine::DeviceClock::Now();
    if (SaveManager* save = SaveManager::instance.Get()) save->RateUs(false, _canShow, _loveIt, _pinaltyTime);
    // This check can take the permission away but not give it back: once an answer has stored
    // false, the prompt stays off even after the penalty moment.
    if (_canShow)
        _canShow = engine::TimeSpan::Between(engine::DeviceClock::Now(), _pinaltyTime).TotalSeconds() / 60.0 <= 0.0;
}

bool RateUs::Show(Action onRateUsDismissed) {
    // Replaced even when no new prompt is made, so a prompt already waiting will run the latest
    // action.
    _onRateUsDismissed = std::move(onRateUsDismissed);
    // One prompt at a time: a lobby entry while one waits in the queue makes no second.
    if (_canShow && !_rateUsPanel.Get()) {
        _isShowedPanel = false;
        ShowPanel();
    }
    return _isShowedPanel && _rateUsPanel.Get();
}

void RateUs::ShowPanel() {
    if (!_uiFactory) {
        engine::Log::Error("RateUs.ShowPanel: no popup factory; the prompt is not shown.");
        return;
    }
    // The callback has to run before CreatePopup returns, because the check after it takes an
    // unset panel as a failure.
    engine::GameObject* object = _uiFactory->CreatePopup(PopupsName::RateUs, [this](IPopup* popup) {
        auto* panel = dynamic_cast<RateUsPanel*>(popup);
        if (!panel) return;
        _rateUsPanel = panel;
        _isShowedPanel = true;
        if (engine::ui::Button* b = panel->notMuchButton.Get())
            _notMuchToken = b->onClick.AddListener(this, &RateUs::OnNotMuchClicked);
        if (engine::ui::Button* b = panel->loveItButton.Get())
            _loveItToken = b->onClick.AddListener(this, &RateUs::OnLoveItClicked);
        _closeToken = panel->OnClose().AddListener(this, &RateUs::OnPanelClosed);
    }, true, false);
    if (!object || !_rateUsPanel.Get()) {
        engine::Log::Error("RateUs.ShowPanel: the \"RateUs\" popup cannot be made; the prompt is skipped.");
        // A popup was made but has no RateUsPanel. It is closed through its own IPopup if it has
        // one, so that its closing steps run, and otherwise destroyed directly.
        if (object && !object->IsDestroyed()) {
            if (IPopup* other = object->GetComponent<IPopup>()) other->DestroyPopup();
            else object->GetScene().Destroy(object);
        }
        _isShowedPanel = false;
        _rateUsPanel.Reset();
    }
}

std::string RateUs::StoreAddress() const {
    if (StorePage.empty()) return {};
    // Picks the separator by whether the page already has a query: "page" becomes "page?id=..."
    // and "page?lang=en" becomes "page?lang=en&id=...".
    char joiner = StorePage.find('?') == std::string::npos ? '?' : '&';
    return StorePage + joiner + "id=" + PercentEncode(engine::Application::Identifier());
}

void RateUs::LoveIt() {
    _canShow = false;
    _loveIt = true;
    _isShowedPanel = false;
    // Stored before the popup closes and the page opens, so the answer is kept even if the app
    // does not come back from the store.
    Store();
    if (RateUsPanel* panel = _rateUsPanel.Get()) panel->DestroyPopup();
    // Failing to open the page does not undo the answer: the problem is logged and the positive
    // event is still sent.
    std::string address = StoreAddress();
    if (!engine::Application::IsAllowedUrl(address))
        engine::Log::Error("RateUs.LoveIt: the store page \"{0}\" is not an http or https address; nothing is opened.",
                           StorePage);
    else if (!engine::Application::OpenURL(address))
        engine::Log::Error("RateUs.LoveIt: the store page {0} could not be opened.", address);
    AnalyticsEvents::SendRateUs(AnalyticsEvents::RateUsPositive);
    Unbind();
}

void RateUs::NotMuch() {
    _canShow = false;
    _isShowedPanel = false;
    // With the default of 4320 minutes this adds 259200 seconds, so the moment lies three days
    // ahead.
    _pinaltyTime = engine::DeviceClock::Now().AddSeconds(_penaltyTimeInMinutes * 60.0);
    Store();
    if (RateUsPanel* panel = _rateUsPanel.Get()) panel->DestroyPopup();
    Unbind();
    AnalyticsEvents::SendRateUs(AnalyticsEvents::RateUsNegative);
}

void RateUs::RateUsFromSettings() { LoveIt(); }

void RateUs::OnLoveItClicked() {
    LoveIt();
    // Runs after LoveIt has let go of the panel, so the action already finds Panel() null and
    // IsShowedPanel() false.
    if (_onRateUsDismissed) _onRateUsDismissed();
    Click();
}

void RateUs::OnNotMuchClicked() {
    NotMuch();
    if (_onRateUsDismissed) _onRateUsDismissed();
    Click();
}

// Closed some other way (a teardown): nothing waits any more.
void RateUs::OnPanelClosed() {
    Unbind();
    _isShowedPanel = false;
}

void RateUs::Store() {
    // The first argument selects the direction: true writes the three values, while Init passes
    // false to read them.
    if (SaveManager* save = SaveManager::instance.Get()) save->RateUs(true, _canShow, _loveIt, _pinaltyTime);
}

// Can run more than once for the same panel, as the answers, OnPanelClosed and OnDestroy all call
// it; after the first run the handle is empty and the removal is skipped.
void RateUs::Unbind() {
    if (RateUsPanel* panel = _rateUsPanel.Get()) {
        if (engine::ui::Button* b = panel->notMuchButton.Get()) b->onClick.RemoveListener(_notMuchToken);
        if (engine::ui::Button* b = panel->loveItButton.Get()) b->onClick.RemoveListener(_loveItToken);
        panel->OnClose().RemoveListener(_closeToken);
    }
    _notMuchToken = _loveItToken = _closeToken = {};
    _rateUsPanel.Reset();
}

void RateUs::OnDestroy() { Unbind(); }

void RateUs::Describe(nlohmann::ordered_json& description) const {
    description["canShow"] = _canShow;
    description["loveIt"] = _loveIt;
    description["showedPanel"] = _isShowedPanel;
    description["penalty"] = _pinaltyTime.ToString();
}
