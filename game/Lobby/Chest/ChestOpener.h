#pragma once
// Opens a chest: rolls the item, plays the loot box and, at its end, shows the compare popup; then
// carries out the popup's Equip, Break and weapon-switch buttons and closes the loot box.
#include "Item/Item.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"

class AdViewer;
class Bank;
class Chest;
class CurrentGearUI;
class Icons;
class Inventory;
class LootBoxAnimation;
class Training;
class UIFactory;

class ChestOpener : public engine::Component {
public:
    // Scene data.
    engine::Handle<Icons> _icons;
    engine::Handle<CurrentGearUI> _currentGearUI;
    engine::Handle<Chest> _chest;
    engine::Handle<LootBoxAnimation> _lootBoxAnimation;
    engine::Handle<engine::Camera> _chestCamera;
    // The lobby's chest button; the lobby controller wires its press.
    engine::Handle<engine::ui::Button> openLootboxButton;

    // The item of the chest being opened (the last one once closed).
    Item lastGeneratedItem;

    static constexpr const char* EquipWarning = "This item is worse than what you currently have equipped.";
    static constexpr const char* BreakWarning =
        "This item is better than what you are wearing. Do you really want to break it?";

    void Init(Inventory* inventory, Bank* bank, UIFactory* uiFactory, AdViewer* adViewer, Training* training);
    void GenerateItemWithAnimation();
    // From the roll until Equip or Break closes the loot box.
    bool IsOpen() const { return _isOpen; }

    CurrentGearUI* GetCurrentGearUI() const;
    LootBoxAnimation* BoxAnimation() const;
    Chest* GetChest() const;

    // The compare popup's buttons.
    void OnEquipButtonClick();
    void OnDropButtonClick();
    void OnPreviousGearButtonClick();
    void OnNextGearButtonClick();

    void OnDestroy() override;

private:
    void OnLootBoxAnimationOnEnded();
    void Equip();
    void Drop();
    void HideLootBox();
    void SetChestCamera(bool on);
    void AskFirst(const char* text, void (ChestOpener::*action)());
    // The worn item's power minus the new one's, truncated toward zero.
    int PowerDifference(const Item& worn) const;

    Inventory* _inventory = nullptr;
    UIFactory* _uiFactory = nullptr;
    AdViewer* _adViewer = nullptr;
    bool _isOpen = false;
    engine::EventToken _equipToken, _dropToken, _previousToken, _nextToken, _endedToken;
};
