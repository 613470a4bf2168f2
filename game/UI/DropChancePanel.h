#pragma once
// The drop-chance popup: the five rarity chances of the next chest, the level, and either the
// upgrade offer (money price and UPGRADE) or, while an upgrade counts down, the remaining time
// with the diamond and the ad ways to shorten it. Every decision belongs to the model; the panel
// shows its values, forwards the presses and follows its two events.
#include <array>
#include <string>

#include "Item/ItemProbabilitySettings.h"
#include "Item/Rarity.h"
#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ChestDropChance;

class DropChancePanel : public engine::Component, public IPopup {
public:
    struct Widgets {
        // White to Gold.
        std::array<engine::ui::Text*, RarityCount> chances{};
        engine::ui::Text* timer = nullptr;
        engine::ui::Text* price = nullptr;
        engine::ui::Text* upgradeLevel = nullptr;
        engine::ui::Text* priceInstantUpgrade = nullptr;
        engine::ui::Text* adSkipTime = nullptr;
        engine::GameObject* rootUpgrade = nullptr;
        engine::GameObject* rootUpgradeInProcess = nullptr;
        engine::ui::Button* upgradeButton = nullptr;
        engine::ui::Button* closeButton = nullptr;
        engine::ui::Button* adButton = nullptr;
        engine::ui::Button* payButton = nullptr;
    };
    // Template data.
    void SetWidgets(const Widgets& widgets);

    static inline const std::string Placement = "reward_skip_drop_chance";

    void Init(ChestDropChance* chestDropChance);
    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override { UpdateInterface(); }
    void DestroyPopup() override;

    void SuccessRewardPay();
    void SuccessRewardAd();

    engine::ui::Button* UpgradeButton() const { return upgradeButton.Get(); }
    engine::ui::Button* PayButton() const { return payButton.Get(); }
    engine::ui::Button* AdButton() const { return adButton.Get(); }
    engine::ui::Button* CloseButton() const { return closeButton.Get(); }

    // "0.###" of the chance in percent, followed by "%": 0.0249 gives "2.49%".
    static std::string FormatChance(double chance);
    // The ad button's label for a countdown of t seconds.
    static const char* AdSkipText(int totalUpgradeTimeInSec);
    // The five chance texts, White to Gold, of the next chest at this chest level.
    static std::array<std::string, RarityCount> ChanceTexts(int chestLevel, const ItemProbabilitySettings& settings);

private:
    void UpdateInterface();
    void UpdateProbabilityText();
    void UpdateAdSkipText();
    void SetButtonsInteractable(bool on);
    void OnClickUpgrade();
    void OnClickPay();
    void OnClickAd();
    void OnClickClose();
    void OnTimerFinished();
    void OnTimerUpdate();

    std::array<engine::Handle<engine::ui::Text>, RarityCount> _chanceTMP{};
    engine::Handle<engine::ui::Text> _timerTMP, _priceTMP, _upgradeLvlTMP, _priceInstantUpgradeTMP, _adSkipTimeText;
    engine::Handle<engine::GameObject> _rootUpgrade, _rootUpgradeInProcess;
    engine::Handle<engine::ui::Button> upgradeButton, closeButton, adButton, payButton;
    engine::Handle<ChestDropChance> _dropChance;
    std::array<engine::EventToken, 4> _buttonListeners{};
    engine::Event<> _onClose;
    bool _listening = false;
};
