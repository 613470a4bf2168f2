/*
 * Drives a tutorial step from the clicks and the animation end of controls it does not own. Init
 * has to come before Activate, which finds the controls, hooks the listeners and makes the hand.
 * The chest click, the animation end and the equip click then pass the lift and the hand between
 * two controls until a Boots item ends the loop. Failures and the final click finish in
 * DestroyPopup, which takes off whatever is still attached.
 */
#include "Training/ChestTraining.h"

#include "Lobby/Chest/ChestOpener.h"
#include "Lobby/Chest/CurrentGearUI.h"
#include "Lobby/Chest/LootBoxAnimation.h"
#include "Training/HandAnimated.h"
#include "Training/Training.h"
#include "Veskar/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

void ChestTraining::Init(ChestOpener* chestOpener, Training* training, engine::ui::Button* battleButton) {
    _chestOpener = chestOpener;
    _training = training;
    _battleButton = battleButton;
    // A missing opener or button only leaves the handle null here; Activate reports it and closes
    // the step.
    engine::ui::Button* chest = chestOpener ? chestOpener->openLootboxButton.Get() : nullptr;
    _chestGameobject = chest ? &chest->gameObject() : nullptr;
}

// Walks from the opener to the button afresh on each call and gives null as soon as one link is
// gone, so callers test the result.
engine::ui::Button* ChestTraining::EquipButton() const {
    ChestOpener* opener = _chestOpener.Get();
    CurrentGearUI* gear = opener ? opener->GetCurrentGearUI() : nullptr;
    return gear ? gear->equipButton.Get() : nullptr;
}

void ChestTraining::Activate() {
    ChestOpener* opener = _chestOpener.Get();
    engine::GameObject* chest = _chestGameobject.Get();
    engine::ui::Button* equip = EquipButton();
    LootBoxAnimation* lootBox = opener ? opener->BoxAnimation() : nullptr;
    // Checked before the first hand, canvas or listener is made, so closing here has nothing
    // half-built to undo. BATTLE is not part of the test, because the step needs it only after the
    // Boots.
    if (!opener || !chest || !equip || !lootBox) {
        engine::Log::Error("ChestTraining.Activate: the chest button, the loot box or EQUIP is missing; the step closes.");
        DestroyPopup();
        return;
    }
    _handAnimated = HandAnimated::CreateOn(GetScene(), &transform(), &chest->transform());
    // EQUIP is lifted only while the compare popup waits for it.
    _chestPair = HighlightPair::Add(chest);
    _equipPair = HighlightPair::Add(&equip->gameObject());
    _equipPair.SetLifted(false);
    _equipPair.SetCanvasEnabled(false);
    // These run after the controls' own handlers: the key payment and the opening, the equip.
    if (auto* button = chest->GetComponent<engine::ui::Button>())
        _chestToken = button->onClick.AddListener(this, &ChestTraining::OnClickOpenLootboxButton);
    _equipToken = equip->onClick.AddListener(this, &ChestTraining::OnClickEquipButton);
    _endedToken = lootBox->OnEnded.AddListener(this, &ChestTraining::LootBoxAnimationEnded);
    // Hooked from the start, so a BATTLE press at any point closes the step, not only one made
    // after the Boots.
    if (engine::ui::Button* battle = _battleButton.Get())
        _battleToken = battle->onClick.AddListener(this, &ChestTraining::OnClickBattleButton);
}

void ChestTraining::OnClickOpenLootboxButton() {
    // The chest stays under the backdrop and the hand stays hidden until LootBoxAnimationEnded
    // brings the hand back on EQUIP.
    _chestPair.SetLifted(false);
    if (HandAnimated* hand = _handAnimated.Get()) hand->Disable();
}

void ChestTraining::LootBoxAnimationEnded() {
    engine::ui::Button* equip = EquipButton();
    if (HandAnimated* hand = _handAnimated.Get(); hand && equip) hand->Enable(glm::vec2(0.0f), &equip->transform());
    _equipPair.SetCanvasEnabled(true);
    _equipPair.SetLifted(true);
}

void ChestTraining::OnClickEquipButton() {
    // Every equipped item first restores the chest phase; the code below replaces it only for
    // Boots.
    _chestPair.SetLifted(true);
    _equipPair.SetLifted(false);
    _equipPair.SetCanvasEnabled(false);
    engine::GameObject* chest = _chestGameobject.Get();
    if (HandAnimated* hand = _handAnimated.Get(); hand && chest) hand->Enable(glm::vec2(0.0f), &chest->transform());
    ChestOpener* opener = _chestOpener.Get();
    // Another item type stops here with the listeners still attached, so the next opening repeats
    // the round.
    if (!opener || opener->lastGeneratedItem.Type != ItemType::Boots) return;

    if (_training) _training->CompleteTraining(TrainingType::ChestTraining);
    Veskar::AdsManager::RestartInterstitialCooldown();
    // Removed before the BATTLE phase: a later chest or equip click would otherwise move the hand
    // away from BATTLE, and a second Boots would complete the training again.
    RemoveChestOpenerListeners();
    _chestPair.Destroy();
    _equipPair.Destroy();
    engine::ui::Button* battle = _battleButton.Get();
    if (!battle) {
        engine::Log::Error("ChestTraining.OnClickEquipButton: there is no BATTLE button to point at; the step closes.");
        DestroyPopup();
        return;
    }
    _battlePair = HighlightPair::Add(&battle->gameObject());
    if (HandAnimated* hand = _handAnimated.Get()) hand->Enable(glm::vec2(0.0f), &battle->transform());
    // The caption follows the hand: the gear is on, what is left is the battle.
    if (engine::Transform* caption = transform().Find("Caption"))
        if (auto* text = caption->gameObject().GetComponent<engine::ui::Text>()) text->SetText(BattleCaption);
}

void ChestTraining::RemoveChestOpenerListeners() {
    if (engine::GameObject* chest = _chestGameobject.Get())
        if (auto* button = chest->GetComponent<engine::ui::Button>()) button->onClick.RemoveListener(_chestToken);
    if (engine::ui::Button* equip = EquipButton()) equip->onClick.RemoveListener(_equipToken);
    if (ChestOpener* opener = _chestOpener.Get())
        if (LootBoxAnimation* lootBox = opener->BoxAnimation()) lootBox->OnEnded.RemoveListener(_endedToken);
    // This method runs after the Boots and again from DestroyPopup; cleared tokens keep the second
    // run from using the old ones.
    _chestToken = _equipToken = _endedToken = {};
}

void ChestTraining::OnClickBattleButton() { DestroyPopup(); }

void ChestTraining::DestroyPopup() {
    if (IsDestroyed()) return;
    if (engine::ui::Button* battle = _battleButton.Get()) battle->onClick.RemoveListener(_battleToken);
    // Closed before the Boots (the game switched away): nothing of the step stays on the controls.
    RemoveChestOpenerListeners();
    _chestPair.Destroy();
    _equipPair.Destroy();
    // Enable puts the hand under the button it points at, outside this popup, so destroying the
    // popup's own object would not take the hand along.
    if (HandAnimated* hand = _handAnimated.Get()) GetScene().Destroy(&hand->gameObject());
    _battlePair.Destroy();
    // Subscribers are told before this object is handed over for destruction.
    _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
