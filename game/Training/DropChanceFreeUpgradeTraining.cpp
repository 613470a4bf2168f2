/*
 * Leads the player through an upgrade by pointing at one button after another and waiting for the
 * model's timer event. Init stores the collaborators, Activate lifts both buttons and hooks the
 * listeners, and an upgrade click moves the hand. Success, failure and outside closing all leave
 * through DestroyPopup, but only the timer event completes the training.
 */
#include "Training/DropChanceFreeUpgradeTraining.h"

#include "Lobby/Chest/ChestDropChance.h"
#include "Training/HandAnimated.h"
#include "Training/Training.h"
#include "UI/DropChancePanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void DropChanceFreeUpgradeTraining::Init(ChestDropChance* chestDropChance, DropChancePanel* dropChancePanel,
                                         Training* training) {
    _chestDropChance = chestDropChance;
    _dropChancePanel = dropChancePanel;
    _training = training;
}

void DropChanceFreeUpgradeTraining::Activate() {
    DropChancePanel* panel = _dropChancePanel.Get();
    ChestDropChance* model = _chestDropChance.Get();
    engine::ui::Button* upgrade = panel ? panel->UpgradeButton() : nullptr;
    engine::ui::Button* pay = panel ? panel->PayButton() : nullptr;
    // Tested before anything is created, so the early close finds empty pairs and a false
    // _listeningToTimer.
    if (!model || !upgrade || !pay) {
        engine::Log::Error("DropChanceFreeUpgradeTraining.Activate: the panel or its buttons are missing; the step closes.");
        DestroyPopup();
        return;
    }
    _handAnimated = HandAnimated::CreateOn(GetScene(), &transform(), &upgrade->transform());
    // Lifting never changes a button's own active flag: the pay button, hidden until an upgrade
    // runs, comes up lifted when its root is shown.
    _upgradePair = HighlightPair::Add(&upgrade->gameObject());
    _payPair = HighlightPair::Add(&pay->gameObject());
    _upgradeListener = upgrade->onClick.AddListener(this, &DropChanceFreeUpgradeTraining::OnClickUpgradeButton);
    model->onTimerFinished.AddListener(this, &DropChanceFreeUpgradeTraining::OnTimerFinished);
    // The timer listener is removed by object and method, not by token, so this flag is what tells
    // DestroyPopup that it was added.
    _listeningToTimer = true;
}

void DropChanceFreeUpgradeTraining::OnClickUpgradeButton() {
    DropChancePanel* panel = _dropChancePanel.Get();
    engine::ui::Button* pay = panel ? panel->PayButton() : nullptr;
    // Only the hand moves; both buttons keep their lift until the step ends.
    if (HandAnimated* hand = _handAnimated.Get(); hand && pay) hand->Enable(glm::vec2(0.0f), &pay->transform());
}

void DropChanceFreeUpgradeTraining::OnTimerFinished() {
    // Called before DestroyPopup raises _onClose, so the closing handlers run after the
    // completion.
    if (_training) _training->CompleteTraining(TrainingType::DropChanceFreeUpgradeTraining);
    // DestroyPopup destroys both pairs again, which does nothing because the first call empties
    // their handles.
    _upgradePair.Destroy();
    _payPair.Destroy();
    DestroyPopup();
}

void DropChanceFreeUpgradeTraining::DestroyPopup() {
    if (IsDestroyed()) return;
    if (DropChancePanel* panel = _dropChancePanel.Get())
        if (engine::ui::Button* upgrade = panel->UpgradeButton()) upgrade->onClick.RemoveListener(_upgradeListener);
    if (_listeningToTimer)
        if (ChestDropChance* model = _chestDropChance.Get())
            model->onTimerFinished.RemoveListener(this, &DropChanceFreeUpgradeTraining::OnTimerFinished);
    _listeningToTimer = false;
    // By now the hand is a child of one of the panel's buttons, so it needs its own Destroy.
    if (HandAnimated* hand = _handAnimated.Get()) GetScene().Destroy(&hand->gameObject());
    _upgradePair.Destroy();  // closed some other way: the buttons drop back
    _payPair.Destroy();
    _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
