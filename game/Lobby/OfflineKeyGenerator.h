#pragma once
// One key every 20 minutes, also while the game is closed, up to 60 a day window. The waiting
// count shows on the KEYS button's badge, the time to the next key under it; the popup pays the
// waiting keys as they are or doubled after a rewarded ad.
#include <string>

#include "UI/OfflineKeysPanel.h"
#include "UI/RedNotify.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class Bank;
class UIFactory;

class OfflineKeyGenerator : public engine::Component {
public:
    void Construct(UIFactory* uiFactory, Bank* bank) {
        _uiFactory = uiFactory;
        _bank = bank;
    }
    void InjectDependencies(engine::Injector& injector) override;

    // Scene data.
    engine::Handle<engine::ui::Button> freeKeysButton;
    engine::Handle<RedNotify> _redNotify;
    engine::Handle<engine::ui::Text> _freeKeysTimerTMP;

    const std::string Placement = "reward_key_generator_x2";

    void Init();

    int AvailableKeys() const { return _availableKeys; }
    int KeysGeneratedToday() const { return _keysGeneratedToday; }
    int KeysClaimedToday() const { return _keysClaimedToday; }
    const engine::DateTime& LastResetTime() const { return _lastResetTime; }
    const engine::DateTime& LastKeyGenerationTime() const { return _lastKeyGenerationTime; }
    OfflineKeysPanel* Panel() const { return _panel.Get(); }

    // The one-second tick's callback.
    void ProcessTimerTick();

    void OnDestroy() override;

private:
    void LoadData();
    void SaveData();
    void CheckAvailableKeys();
    void CheckDayReset();
    void GenerateKey();
    // Saved moments further ahead than one full wait (the clock was set back) come back to it.
    void ClampMoments();
    std::string UpdateTime(const engine::TimeSpan& remaining) const;
    void ShowPopup();
    void OnClickFreeKeys();
    void ClaimButtonClicked();
    void OnAdClicked();
    void CloseButtonClicked();
    void ClaimReward(int keys);
    void SuccessReward();
    void AddKeys(int keys, int multiplier);
    void UnsubscribeFromPanel();

    int _totalMaxKeys = 60;
    int _currentMaxKeys = 60;
    int _keyGenerationInterval = 1200;
    int _dayResetTime = 86400;
    int _keysGeneratedToday = 0;
    int _keysClaimedToday = 0;
    int _availableKeys = 0;
    engine::DateTime _lastResetTime;
    engine::DateTime _lastKeyGenerationTime;
    engine::TimeSpan _remainingTime;
    engine::Handle<OfflineKeysPanel> _panel;
    UIFactory* _uiFactory = nullptr;
    Bank* _bank = nullptr;
    engine::EventToken _buttonToken;
    engine::EventToken _claimToken, _adToken, _closeToken;
};
