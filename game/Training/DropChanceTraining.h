#pragma once
// The drop-chance tutorial step: the CHANCE button alone is lifted above a dark backdrop, with
// the hand bobbing over it. Its press (after the model has opened the panel, which waits behind
// this popup) finishes the step and closes the popup, so the panel shows.
#include "Training/HandAnimated.h"
#include "Training/HighlightPair.h"
#include "UI/IPopup.h"
#include "engine/core/Component.h"

class ChestDropChance;
class Training;

class DropChanceTraining : public engine::Component, public IPopup {
public:
    void Init(ChestDropChance* chestDropChance, Training* training);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override;
    void DestroyPopup() override;

    HandAnimated* Hand() const { return _handAnimated.Get(); }

private:
    void OnClickDropChanceButton();

    engine::Handle<ChestDropChance> _chestDropChance;
    engine::Handle<engine::GameObject> _dropChanceGameobject;
    Training* _training = nullptr;
    engine::Handle<HandAnimated> _handAnimated;
    HighlightPair _dropChancePair;
    engine::EventToken _clickListener;
    engine::Event<> _onClose;
};
