/*
 * Connects the lobby's parts and decides what the player meets on entering. Construct supplies the
 * bank and the popup factory, and Init must follow it because it passes both on to the chest
 * opener. Each switch to lobby mode then offers one step at most, a tutorial or the rating prompt,
 * and afterwards checks the keys. Opening a chest goes through the bank first, so the opener is
 * asked for an item only after a key has been paid.
 */
#include "LobbyController.h"

#include <fmt/format.h>

#include "Audio/AudioManager.h"
#include "Bank.h"
#include "Lobby/Chest/Chest.h"
#include "Lobby/Chest/ChestDropChance.h"
#include "Lobby/Chest/ChestOpener.h"
#include "Training/ChestTraining.h"
#include "Training/DropChanceTraining.h"
#include "Lobby/Inventory.h"
#include "Lobby/TotalGearInformation.h"
#include "Rewards/OutOfKeysReward.h"
#include "Training/Training.h"
#include "UI/RateUs.h"
#include "UI/UIFactory.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"

namespace {
void Play(Sound sound) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(sound, false);
}
}  // namespace

void LobbyController::InjectDependencies(engine::Injector& injector) { injector.Call(this, &LobbyController::Construct); }

void LobbyController::Init(Training* training, AdViewer* adViewer, RateUs* rateUs) {
    _training = training;
    _adViewer = adViewer;
    _rateUs = rateUs;
    if (_inventory) _inventory->Init(_skinViewer);
    ChestOpener* opener = _chestOpener.Get();
    if (opener)
        opener->Init(_inventory, _bank, _uiFactory, _adViewer, _training);
    else
        engine::Log::Error("LobbyController.Init: the chest opener is missing.");
    if (TotalGearInformation* gear = _totalGearInformation.Get()) gear->Init(_uiFactory, _inventory);
    // Subscribes once however often Init runs; a doubled listener would call the open handler
    // twice for one press.
    if (opener && !_openLootboxToken)
        if (engine::ui::Button* button = opener->openLootboxButton.Get())
            _openLootboxToken = button->onClick.AddListener(this, &LobbyController::OnClickOpenLootbox);
}

void LobbyController::ChangeGameMode(GameMode mode) {
    switch (mode) {
        case GameMode::Lobby:
            if (engine::GameObject* stage = _lobbyStage.Get()) stage->SetActive(true);
            LobbyMode();
            break;
        case GameMode::Battle:
            // Battle only hides the stage; the entry sequence belongs to the Lobby case and runs
            // again on each return.
            if (engine::GameObject* stage = _lobbyStage.Get()) stage->SetActive(false);
            break;
        default:
            engine::Log::Error("LobbyController.ChangeGameMode.mode {0} - ArgumentOutOfRangeException", int(mode));
            throw engine::ArgumentOutOfRange("mode");
    }
}

void LobbyController::LobbyMode() {
    // The branches are exclusive, so one entry requests one popup. With both tutorials unfinished,
    // the chest tutorial comes now and the drop-chance tutorial waits for an entry after the first
    // is complete.
    if (_training && _uiFactory && !_training->IsTrainingComplete(TrainingType::ChestTraining)) {
        // The opener and the button travel as handles and are resolved inside the callback, so one
        // destroyed in the meantime arrives as null.
        engine::Handle<ChestOpener> opener(_chestOpener);
        engine::Handle<engine::ui::Button> battle(battleButtonWidget);
        Training* training = _training;
        _uiFactory->CreatePopup(PopupsName::ChestTraining, [opener, battle, training](IPopup* popup) {
            if (auto* step = dynamic_cast<ChestTraining*>(popup)) step->Init(opener.Get(), training, battle.Get());
        });
    } else if (_training && _uiFactory && !_training->IsTrainingComplete(TrainingType::DropChanceTraining)) {
        ChestOpener* opener = _chestOpener.Get();
        Chest* chest = opener ? opener->GetChest() : nullptr;
        // A missing opener or chest leaves this handle empty, and the tutorial is then started
        // with a null model.
        engine::Handle<ChestDropChance> model(chest ? chest->DropChance() : nullptr);
        Training* training = _training;
        _uiFactory->CreatePopup(PopupsName::DropChanceTraining, [model, training](IPopup* popup) {
            if (auto* step = dynamic_cast<DropChanceTraining*>(popup)) step->Init(model.Get(), training);
        });
    } else if (_rateUs) {
        engine::Handle<LobbyController> self(this);
        auto onDismissed = [self] {
            if (LobbyController* lobby = self.Get()) lobby->OnRateUsDismissed();
        };
        // When Show returns false the callback is run here instead, so the dismissal step is
        // reached on that path too.
        if (!_rateUs->Show(onDismissed)) onDismissed();
    }
    ShowOutOfKeysButtonReward();
}

void LobbyController::ShowOutOfKeysButtonReward() {
    // A missing bank counts as having no keys, so the offer is still shown.
    if (_bank && _bank->HasEnoughCurrency(CurrencyType::Keys, 1)) return;
    if (OutOfKeysReward* offer = _outOfKeysReward.Get()) offer->ShowAdButton();
}

void LobbyController::OnClickOpenLootbox() {
    ChestOpener* opener = _chestOpener.Get();
    // A second press while a chest is open would spend another key and lose the first item.
    if (!opener || opener->IsOpen()) return;
    // The subtraction is itself the test, so there is no gap between checking the balance and
    // paying. Without a bank the press takes the failure branch.
    if (_bank && _bank->TrySubtractCurrency(CurrencyType::Keys, 1)) {
        opener->GenerateItemWithAnimation();
        // Checked again after paying: a player who had 1 key now has 0, so the offer button
        // appears at once.
        ShowOutOfKeysButtonReward();
        Play(Sound::ButtonClick);
    } else {
        if (OutOfKeysReward* offer = _outOfKeysReward.Get()) offer->ShowPanel();
        Play(Sound::ButtonClickFail);
    }
}

void LobbyController::OnDestroy() {
    // The opener owns the button and may be destroyed before this controller, so both are looked
    // up again before unsubscribing.
    if (ChestOpener* opener = _chestOpener.Get())
        if (engine::ui::Button* button = opener->openLootboxButton.Get()) button->onClick.RemoveListener(_openLootboxToken);
    _openLootboxToken = {};
}
