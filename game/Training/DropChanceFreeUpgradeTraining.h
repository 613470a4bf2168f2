#pragma once
// The free-upgrade tutorial step inside the drop-chance panel: UPGRADE and the diamond button are
// lifted above a dark backdrop and the hand points at UPGRADE, then at the diamond button (the
// first upgrade costs 0 diamonds to finish). The step ends when the upgrade ends, however it
// ended.
#include "Training/HandAnimated.h"
#include "Training/HighlightPair.h"
#include "UI/IPopup.h"
#include "engine/core/Component.h"

class ChestDropChance;
class DropChancePanel;
class Training;

class DropChanceFreeUpgradeTraining : public engine::Component, public IPopup {
public:
    void Init(ChestDropChance* chestDropChance, DropChancePanel* dropChancePanel, Training* training);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override;
    void DestroyPopup() override;

    HandAnimated* Hand() const { return _handAnimated.Get(); }

private:
    void OnClickUpgradeButton();
    void OnTimerFinished();

    Training* _training = nullptr;
    engine::Handle<DropChancePanel> _dropChancePanel;
    engine::Handle<ChestDropChance> _chestDropChance;
    engine::Handle<HandAnimated> _handAnimated;
    HighlightPair _upgradePair;
    HighlightPair _payPair;
    engine::EventToken _upgradeListener;
    bool _listeningToTimer = false;
    engine::Event<> _onClose;
};
