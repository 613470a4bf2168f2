/*
 * Waits for one press on a lifted button and then closes. Init takes the button from the model
 * once and keeps its object; Activate puts the hand, the canvas and the listener on it. A press
 * and an outside close both end in DestroyPopup, but only the press completes the training.
 */
#include "Training/DropChanceTraining.h"

#include "Lobby/Chest/ChestDropChance.h"
#include "Training/HandAnimated.h"
#include "Training/Training.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void DropChanceTraining::Init(ChestDropChance* chestDropChance, Training* training) {
    _chestDropChance = chestDropChance;
    _training = training;
    engine::ui::Button* button = chestDropChance ? chestDropChance->Button() : nullptr;
    // A null model or button is accepted here and turns into the logged early close in Activate.
    _dropChanceGameobject = button ? &button->gameObject() : nullptr;
}

void DropChanceTraining::Activate() {
    engine::GameObject* target = _dropChanceGameobject.Get();
    if (!target) {
        engine::Log::Error("DropChanceTraining.Activate: there is no CHANCE button to point at; the step closes.");
        DestroyPopup();
        return;
    }
    _handAnimated = HandAnimated::CreateOn(GetScene(), &transform(), &target->transform());
    _dropChancePair = HighlightPair::Add(target);
    if (auto* button = target->GetComponent<engine::ui::Button>())
        _clickListener = button->onClick.AddListener(this, &DropChanceTraining::OnClickDropChanceButton);
}

void DropChanceTraining::OnClickDropChanceButton() {
    // The completion comes first, so handlers of _onClose run after it.
    if (_training) _training->CompleteTraining(TrainingType::DropChanceTraining);
    _dropChancePair.Destroy();
    DestroyPopup();
}

void DropChanceTraining::DestroyPopup() {
    if (IsDestroyed()) return;
    if (engine::GameObject* target = _dropChanceGameobject.Get())
        if (auto* button = target->GetComponent<engine::ui::Button>()) button->onClick.RemoveListener(_clickListener);
    // The hand hangs under the target button, not under this popup, and would outlive the popup
    // without this.
    if (HandAnimated* hand = _handAnimated.Get()) GetScene().Destroy(&hand->gameObject());
    _dropChancePair.Destroy();  // closed some other way: the button drops back
    _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}
