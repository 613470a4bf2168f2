/*
 * Keeps the chest's level and uses it to roll items, and turns broken items into money. Init loads
 * the level and subscribes to boss victories; each victory then raises, shows, reports and saves
 * it. A roll combines two separate levels: the chest's own and the drop-chance upgrade's, which
 * supplies the rarity odds.
 */
#include "Lobby/Chest/Chest.h"

#include <limits>
#include <string>

#include "Bank.h"
#include "CorvaltAnalytics/AnalyticsEvents.h"
#include "CorvaltAnalytics/AnalyticsManager.h"
#include "GlobalEventManager.h"
#include "Item/ItemGenerator.h"
#include "Lobby/Chest/ChestDropChance.h"
#include "Lobby/Chest/ParticleAttractor.h"
#include "SaveManager.h"
#include "ScriptableObject/Icons.h"
#include "SharedData.h"
#include "engine/core/Log.h"

void Chest::Init(Bank* bank, UIFactory* uiFactory, Training* training) {
    _bank = bank;
    if (ParticleAttractor* attractor = _moneyAttractor.Get())
        attractor->Init();
    else
        engine::Log::Error("Chest.Init: the money attractor is missing; broken items are still credited.");
    if (ChestDropChance* dropChance = _chestDropChance.Get()) dropChance->Init(bank, uiFactory, training);
    // With false the call reads the saved level into _level; OnIncrementBoss passes true to write
    // it.
    if (SaveManager* save = SaveManager::instance.Get()) save->ChestLevel(false, _level);
    if (_level < 1) {
        // A level below 1 would roll level-0 items, which read as empty cells once equipped.
        engine::Log::Warning("Chest.Init: the saved chest level {0} is below 1; the chest starts at level 1.", _level);
        _level = 1;
    }
    ShowLevel();
    // The flag keeps a repeated Init from adding the listener twice, which would raise the level
    // by two for one boss.
    if (!_subscribed) GlobalEventManager::OnIncrementBoss.AddListener(this, &Chest::OnIncrementBoss);
    _subscribed = true;
}

Item Chest::GenerateRandom(const Icons& icons, const Inventory& inventory) const {
    const ChestDropChance* dropChance = _chestDropChance.Get();
    // Without the drop-chance component the roll still works, with the odds of upgrade level 0.
    ItemProbabilitySettings settings = dropChance ? dropChance->ProbabilitySettings() : ItemProbabilitySettings(0);
    return ItemGenerator::GenerateChestItem(_level, settings, icons, inventory);
}

void Chest::BreakItem(const Item& item, engine::ui::RectTransform* rectTransform) {
    if (item.Stats.Price <= 0) return;
    if (ParticleAttractor* attractor = _moneyAttractor.Get()) {
        attractor->SpawnMoney(item.Stats.Price, rectTransform);
    } else {
        // The player is paid even when the flying money cannot be shown; only the effect is lost.
        engine::Log::Error("Chest.BreakItem: the money attractor is missing; the money goes to the bank directly.");
        if (_bank) _bank->AddCurrency(CurrencyType::Money, item.Stats.Price);
    }
}

void Chest::OnIncrementBoss() {
    // One more increment would overflow a signed int, which is undefined behaviour, so the level
    // stays at its maximum.
    if (_level == std::numeric_limits<int>::max()) {
        engine::Log::Warning("Chest.OnIncrementBoss: the chest is at the highest level {0} already.", _level);
        return;
    }
    ++_level;
    ShowLevel();
    CorvaltAnalytics::AnalyticsManager::CustomEvent(CorvaltAnalytics::AnalyticsEvents::ChestLevel,
                                                    {{"level", std::to_string(_level)}}, false);
    if (SaveManager* save = SaveManager::instance.Get()) save->ChestLevel(true, _level);
}

void Chest::ShowLevel() {
    if (engine::ui::Text* caption = _chestLevel.Get()) caption->SetText(SharedData::LevelTag + std::to_string(_level));
}

void Chest::OnDestroy() {
    // The event outlives this component, so the listener has to go before the object does.
    if (_subscribed) GlobalEventManager::OnIncrementBoss.RemoveListener(this, &Chest::OnIncrementBoss);
    _subscribed = false;
}

ChestDropChance* Chest::DropChance() const { return _chestDropChance.Get(); }
