#pragma once
// The lobby's own manager: loads the equipped inventory and wires the chest at start-up, runs the
// entry sequence on every entry into the lobby and pays one key per chest.
#include "GameMode.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Button.h"

class Training;
class AdViewer;
class RateUs;
class Bank;
class UIFactory;
class Inventory;
class SkinViewer;
class ChestOpener;
class TotalGearInformation;
class OutOfKeysReward;

class LobbyController : public engine::Component {
public:
    void Construct(Bank* bank, UIFactory* uiFactory) {
        _bank = bank;
        _uiFactory = uiFactory;
    }
    void InjectDependencies(engine::Injector& injector) override;

    // Scene data.
    Inventory* _inventory = nullptr;
    SkinViewer* _skinViewer = nullptr;
    engine::Handle<ChestOpener> _chestOpener;
    engine::Handle<TotalGearInformation> _totalGearInformation;
    engine::Handle<OutOfKeysReward> _outOfKeysReward;
    // The lobby's battle button widget, which the chest tutorial points at.
    engine::Handle<engine::ui::Button> battleButtonWidget;
    // Set by the scene: the 3-D lobby stage, shown only in lobby mode.
    engine::Handle<engine::GameObject> _lobbyStage;

    void Init(Training* training, AdViewer* adViewer, RateUs* rateUs);
    void ChangeGameMode(GameMode mode);

    // The lobby's battle button.
    engine::Event<> battleButton;

    void OnClickOpenLootbox();
    void OnDestroy() override;

private:
    void LobbyMode();
    void ShowOutOfKeysButtonReward();
    void OnRateUsDismissed() {}

    Bank* _bank = nullptr;
    UIFactory* _uiFactory = nullptr;
    Training* _training = nullptr;
    AdViewer* _adViewer = nullptr;
    RateUs* _rateUs = nullptr;
    engine::EventToken _openLootboxToken;
};
