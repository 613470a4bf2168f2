#pragma once
// The chest tutorial step: the CHEST button alone is lifted above a dark backdrop with the hand
// over it; after each opening the hand points at the compare popup's EQUIP, and once the Boots
// are equipped (the sixth chest of a new player) at BATTLE, whose press closes the step.
#include "Training/HandAnimated.h"
#include "Training/HighlightPair.h"
#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class ChestOpener;
class Training;

class ChestTraining : public engine::Component, public IPopup {
public:
    void Init(ChestOpener* chestOpener, Training* training, engine::ui::Button* battleButton);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override;
    void DestroyPopup() override;

    HandAnimated* Hand() const { return _handAnimated.Get(); }

    // The caption once the Boots are on and the hand points at the battle button.
    static constexpr const char* BattleCaption = "YOUR GEAR IS ON: TAP BATTLE";

private:
    void OnClickOpenLootboxButton();
    void LootBoxAnimationEnded();
    void OnClickEquipButton();
    void OnClickBattleButton();
    void RemoveChestOpenerListeners();
    engine::ui::Button* EquipButton() const;

    engine::Handle<ChestOpener> _chestOpener;
    engine::Handle<engine::GameObject> _chestGameobject;
    Training* _training = nullptr;
    engine::Handle<HandAnimated> _handAnimated;
    engine::Handle<engine::ui::Button> _battleButton;
    HighlightPair _chestPair, _equipPair, _battlePair;
    engine::EventToken _chestToken, _equipToken, _endedToken, _battleToken;
    engine::Event<> _onClose;
};
