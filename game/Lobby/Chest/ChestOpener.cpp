/*
 * Leads one chest opening from the roll to the player's choice. GenerateItemWithAnimation rolls an
 * item into lastGeneratedItem and starts the loot box; the end of that animation opens the compare
 * popup. There the player equips the item, which breaks the worn one into money, or drops it,
 * which breaks the new one. A choice that looks like a loss of power is confirmed first. Both
 * paths end in HideLootBox, which closes the opening by clearing _isOpen and switching the chest
 * camera off.
 */
#include "Lobby/Chest/ChestOpener.h"

#include "Audio/AudioManager.h"
#include "Lobby/Chest/Chest.h"
#include "Lobby/Chest/CurrentGearUI.h"
#include "Lobby/Chest/GearUI.h"
#include "Lobby/Chest/GearUIObtained.h"
#include "Lobby/Chest/LootBoxAnimation.h"
#include "Lobby/Inventory.h"
#include "Quests/QuestManager.h"
#include "ScriptableObject/Icons.h"
#include "UI/AreYouSurePanel.h"
#include "UI/UIFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Numeric.h"

namespace {
void PlayClick() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}
}  // namespace

CurrentGearUI* ChestOpener::GetCurrentGearUI() const { return _currentGearUI.Get(); }
LootBoxAnimation* ChestOpener::BoxAnimation() const { return _lootBoxAnimation.Get(); }
Chest* ChestOpener::GetChest() const { return _chest.Get(); }

// Can be called again: a button or box that already has a token is not hooked a second time, so
// one click does not run a handler twice.
void ChestOpener::Init(Inventory* inventory, Bank* bank, UIFactory* uiFactory, AdViewer* adViewer, Training* training) {
    _inventory = inventory;
    _uiFactory = uiFactory;
    _adViewer = adViewer;
    if (CurrentGearUI* popup = _currentGearUI.Get()) {
        // Takes the token by reference, so the member itself is filled and OnDestroy can remove
        // exactly this listener.
        auto wire = [this](engine::Handle<engine::ui::Button>& button, engine::EventToken& token, void (ChestOpener::*handler)()) {
            if (engine::ui::Button* b = button.Get(); b && !token) token = b->onClick.AddListener(this, handler);
        };
        wire(popup->equipButton, _equipToken, &ChestOpener::OnEquipButtonClick);
        wire(popup->dropButton, _dropToken, &ChestOpener::OnDropButtonClick);
        wire(popup->previousGearButton, _previousToken, &ChestOpener::OnPreviousGearButtonClick);
        wire(popup->nextGearButton, _nextToken, &ChestOpener::OnNextGearButtonClick);
    } else {
        engine::Log::Error("ChestOpener.Init: the compare popup is missing.");
    }
    if (LootBoxAnimation* box = _lootBoxAnimation.Get()) {
        if (!_endedToken) _endedToken = box->OnEnded.AddListener(this, &ChestOpener::OnLootBoxAnimationOnEnded);
    } else {
        engine::Log::Error("ChestOpener.Init: the loot box is missing; an opening goes straight to the compare popup.");
    }
    if (CurrentGearUI* popup = _currentGearUI.Get()) popup->Init();
    if (Chest* chest = _chest.Get())
        chest->Init(bank, uiFactory, training);
    else
        engine::Log::Error("ChestOpener.Init: the chest is missing.");
    if (!_chestCamera) engine::Log::Error("ChestOpener.Init: the chest camera is missing.");
    // The camera stays off until an opening switches it on.
    SetChestCamera(false);
}

void ChestOpener::SetChestCamera(bool on) {
    if (engine::Camera* camera = _chestCamera.Get()) camera->SetEnabled(on);
}

void ChestOpener::GenerateItemWithAnimation() {
    Chest* chest = _chest.Get();
    Icons* icons = _icons.Get();
    // Checked before anything changes, so a failed call leaves no half-open state behind.
    if (!chest || !icons || !_inventory) {
        engine::Log::Error("ChestOpener.GenerateItemWithAnimation: the chest, the icons or the inventory is missing.");
        return;
    }
    _isOpen = true;
    SetChestCamera(true);
    // Kept as a member because the popup, the power comparison and both choices work on it later;
    // the next roll overwrites it.
    lastGeneratedItem = chest->GenerateRandom(*icons, *_inventory);
    // With a loot box the flow goes on from its OnEnded event; without one the same handler is
    // called directly.
    if (LootBoxAnimation* box = _lootBoxAnimation.Get())
        box->Show(lastGeneratedItem.Rarity);
    else
        OnLootBoxAnimationOnEnded();
}

void ChestOpener::OnLootBoxAnimationOnEnded() {
    CurrentGearUI* popup = _currentGearUI.Get();
    Icons* icons = _icons.Get();
    // The quest step below is counted even if the popup cannot be shown.
    if (popup && icons && _inventory) popup->ShowPopup(*_inventory, lastGeneratedItem, *icons);
    // A chest counts as opened here, before the player chooses.
    if (QuestManager* quests = QuestManager::instance.Get()) quests->IncrementQuestProgress(QuestType::OpenChests, 1);
}

int ChestOpener::PowerDifference(const Item& worn) const {
    // Positive means the worn item is the stronger one: worn 120 against new 100 gives 20. The
    // result is held within the int range.
    return engine::SaturateToInt(worn.Stats.TotalCombatPower - lastGeneratedItem.Stats.TotalCombatPower);
}

void ChestOpener::AskFirst(const char* text, void (ChestOpener::*action)()) {
    // With no way to ask, the action runs at once, so the player is not stuck in the popup.
    if (!_uiFactory) {
        (this->*action)();
        return;
    }
    // The answer comes later, when this opener may be gone, so the callbacks hold a handle and
    // test it before running the action.
    engine::Handle<ChestOpener> self(this);
    _uiFactory->CreatePopup(
        PopupsName::AreYouSure,
        [self, text, action](IPopup* popup) {
            auto* panel = dynamic_cast<AreYouSurePanel*>(popup);
            if (!panel) return;
            panel->Init(
                text,
                [self, action] {
                    if (ChestOpener* opener = self.Get()) (opener->*action)();
                },
                {});
        },
        true, true);
}

void ChestOpener::OnEquipButtonClick() {
    if (!_inventory) return;
    Item worn = _inventory->GetItem(lastGeneratedItem.Type);
    // Level 0 stands for an empty slot, so filling one needs no question. Equal power needs none
    // either: the warning comes only when the worn item is stronger.
    if (worn.Level > 0 && PowerDifference(worn) > 0)
        AskFirst(EquipWarning, &ChestOpener::Equip);
    else
        Equip();
    PlayClick();
}

void ChestOpener::OnDropButtonClick() {
    if (!_inventory) return;
    Item worn = _inventory->GetItem(lastGeneratedItem.Type);
    // The mirror case of equipping: worn 100 against new 120 gives -20, so breaking the better new
    // item is confirmed first. An equal or weaker one is dropped at once.
    if (PowerDifference(worn) < 0)
        AskFirst(BreakWarning, &ChestOpener::Drop);
    else
        Drop();
    PlayClick();
}

void ChestOpener::Equip() {
    // Read again rather than handed over from the click, because a confirmation may have come in
    // between. It also has to precede EquipItem, after which the slot holds the new item.
    Item worn = _inventory->GetItem(lastGeneratedItem.Type);
    CurrentGearUI* popup = _currentGearUI.Get();
    if (Chest* chest = _chest.Get()) {
        GearUI* card = popup ? popup->Current() : nullptr;
        // The money flies from the centre of the worn item's card; without a popup there is no
        // start point and null is passed.
        chest->BreakItem(worn, card ? card->GetCenter() : nullptr);
    }
    _inventory->EquipItem(lastGeneratedItem);
    if (popup) popup->HidePopup();
    HideLootBox();
}

// The inventory is left untouched; the new item alone is turned into money, flying from its own
// card.
void ChestOpener::Drop() {
    CurrentGearUI* popup = _currentGearUI.Get();
    if (Chest* chest = _chest.Get()) {
        GearUI* card = popup ? static_cast<GearUI*>(popup->Obtained()) : nullptr;
        chest->BreakItem(lastGeneratedItem, card ? card->GetCenter() : nullptr);
    }
    if (popup) popup->HidePopup();
    HideLootBox();
}

void ChestOpener::OnPreviousGearButtonClick() {
    if (!_inventory) return;
    _inventory->PreviousWeapon();
    CurrentGearUI* popup = _currentGearUI.Get();
    // The popup is redrawn against the weapon now selected, with the same new item.
    if (Icons* icons = _icons.Get(); popup && icons) popup->UpdateWeaponPopup(*_inventory, lastGeneratedItem, *icons);
}

void ChestOpener::OnNextGearButtonClick() {
    if (!_inventory) return;
    _inventory->NextWeapon();
    CurrentGearUI* popup = _currentGearUI.Get();
    if (Icons* icons = _icons.Get(); popup && icons) popup->UpdateWeaponPopup(*_inventory, lastGeneratedItem, *icons);
}

// Undoes what GenerateItemWithAnimation switched on; Equip and Drop both call it last.
void ChestOpener::HideLootBox() {
    if (LootBoxAnimation* box = _lootBoxAnimation.Get()) box->HidePopup();
    SetChestCamera(false);
    _isOpen = false;
}

void ChestOpener::OnDestroy() {
    // The popup, its buttons and the box may be destroyed before this component, so each handle is
    // tested first.
    if (CurrentGearUI* popup = _currentGearUI.Get()) {
        if (engine::ui::Button* b = popup->equipButton.Get()) b->onClick.RemoveListener(_equipToken);
        if (engine::ui::Button* b = popup->dropButton.Get()) b->onClick.RemoveListener(_dropToken);
        if (engine::ui::Button* b = popup->previousGearButton.Get()) b->onClick.RemoveListener(_previousToken);
        if (engine::ui::Button* b = popup->nextGearButton.Get()) b->onClick.RemoveListener(_nextToken);
    }
    if (LootBoxAnimation* box = _lootBoxAnimation.Get()) box->OnEnded.RemoveListener(_endedToken);
    // Empty tokens let a later Init hook the buttons and the box again.
    _equipToken = _dropToken = _previousToken = _nextToken = _endedToken = {};
}
