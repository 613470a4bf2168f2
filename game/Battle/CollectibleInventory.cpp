/*
 * Keeps two tallies by pickup type. AddCollectedItem raises the raw one during the battle,
 * CalculateRewards turns it into reward values, and ClaimRewards pays those values and empties
 * both. The order matters: a claim without a calculation finds zeros and pays nothing. Pickups
 * reach the store through the static Instance, which Init sets, and changes to the counts end in a
 * bar refresh.
 */
#include "Battle/CollectibleInventory.h"

#include "Bank.h"
#include "Battle/CollectibleInventoryBar.h"
#include "Battle/CollectibleObject.h"
#include "Battle/CollectibleCalculator.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "Training/Training.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Numeric.h"
#include "engine/core/Scene.h"

#include <glm/gtc/quaternion.hpp>

#include <nlohmann/json.hpp>

void CollectibleInventory::InjectDependencies(engine::Injector& injector) {
    injector.Call(this, &CollectibleInventory::Construct);
}

void CollectibleInventory::Construct(Bank* bank) { _bank = engine::Handle<Bank>(bank); }

void CollectibleInventory::Init(Training* training) {
    // The first store to be initialised stays the shared one; a second is reported but still sets
    // itself up.
    if (!Instance.Get())
        Instance = engine::Handle<CollectibleInventory>(this);
    else if (Instance.Get() != this)
        engine::Log::Error("Multiple instances of CollectibleInventory.");
    _training = engine::Handle<Training>(training);
    if (auto* bar = _collectibleInventoryBar.Get()) bar->Init(this);
    // Resets the reward values alone; raw counts already gathered are kept.
    for (int i = 0; i < CollectibleTypeCount; ++i) _calculatedCollectedItems[CollectibleType(i)] = 0;
}

void CollectibleInventory::OnDestroy() {
    if (Instance.Get() == this || Instance.IsEmpty()) Instance.Reset();
}

void CollectibleInventory::ShowStatusBar(bool value) {
    if (auto* bar = _collectibleInventoryBar.Get()) bar->Show(value);
}

void CollectibleInventory::SetNewRootArea(engine::Transform* areaRoot) {
    // A null root empties the handle, after which Root() returns null and pickups are instantiated
    // without a parent.
    _root = areaRoot ? engine::Handle<engine::GameObject>(&areaRoot->gameObject()) : engine::Handle<engine::GameObject>();
}

void CollectibleInventory::SavedPlayerHealth() {
    PlayerController* player = PlayerController::Instance.Get();
    PlayerHealth* health = player ? player->Health() : nullptr;
    // Without a player or its health component the previously saved value stands.
    if (health) _savedPlayerHealth = health->CurrentHealth();
}

void CollectibleInventory::SpawnCollectibleObject(CollectibleType collectibleType, const glm::vec3& position) {
    std::string name = _prefabs.Get(int(collectibleType));
    if (name.empty() || !engine::Scene::HasTemplate(name)) {
        // Counted at once, so a missing template never loses the pickup.
        engine::Log::Error("CollectibleInventory.SpawnCollectibleObject: no pickup template \"{0}\" for {1}.", name,
                           ToString(collectibleType));
        AddCollectedItem(collectibleType, 1);
        return;
    }
    engine::GameObject* go = GetScene().Instantiate(name, Root());
    // As with a missing template, a failed instantiation is credited directly so the player does
    // not lose the item.
    if (!go) {
        AddCollectedItem(collectibleType, 1);
        return;
    }
    go->transform().SetPositionAndRotation(position, glm::quat(1, 0, 0, 0));
    auto* object = go->GetComponent<CollectibleObject>();
    if (!object) {
        engine::Log::Error("The spawned object does not have a CollectibleObject component.");
        return;
    }
    object->Spawn(position);
}

void CollectibleInventory::AddCollectedItem(CollectibleType collectibleType, int amount) {
    // The map creates a missing entry at 0, so a type needs no set-up before its first pickup.
    int& count = _collectedItems[collectibleType];
    // Saturating keeps a count near the int limit from wrapping to a negative one.
    count = engine::SaturatingAdd(count, amount);
    RefreshBar();
}

int CollectibleInventory::GetCollectedItemCount(CollectibleType type) const {
    auto it = _collectedItems.find(type);
    return it == _collectedItems.end() ? 0 : it->second;
}

// Money is converted with the enemy level in force at the time of the call; other types are worth
// their plain count. With 3 money pickups at level 2 the value is 3 x 5 x 2 = 30, while 3 keys
// stay 3.
int CollectibleInventory::CalculateItemValue(CollectibleType type) const {
    int count = GetCollectedItemCount(type);
    return type == CollectibleType::Money ? CollectibleCalculator::CalculateMoney(count) : count;
}

// Takes a snapshot: a pickup added afterwards raises the raw count but not the reward until this
// runs again.
void CollectibleInventory::CalculateRewards() {
    for (int i = 0; i < CollectibleTypeCount; ++i)
        _calculatedCollectedItems[CollectibleType(i)] = CalculateItemValue(CollectibleType(i));
    RefreshBar();
}

int CollectibleInventory::GetCalculatedCollectedItemCount(CollectibleType type) const {
    auto it = _calculatedCollectedItems.find(type);
    return it == _calculatedCollectedItems.end() ? 0 : it->second;
}

void CollectibleInventory::ClaimRewards(int multiplier) {
    Bank* bank = _bank.Get();
    ClaimItemReward(CollectibleType::Money, [&](int value) {
        // The product is formed in double and then brought into the int range: 2,000,000,000
        // doubled would overflow an int, but here it ends at the int maximum.
        if (bank) bank->AddCurrency(CurrencyType::Money, engine::SaturateToInt(double(value) * multiplier));
    });
    ClaimItemReward(CollectibleType::Keys, [&](int value) {
        if (bank) bank->AddCurrency(CurrencyType::Keys, engine::SaturateToInt(double(value) * multiplier));
    });
    // The loot-box level-up is only shown: a boss win raises the chest level by its own event.
    ClearCollectedItems();
    // Claiming the first battle's rewards is what completes the battle training; the check keeps
    // later claims from completing it again.
    if (Training* training = _training.Get())
        if (!training->IsTrainingComplete(TrainingType::BattleTraining))
            training->CompleteTraining(TrainingType::BattleTraining);
}

// Both tallies go together, so a repeated claim finds nothing left to pay.
void CollectibleInventory::ClearCollectedItems() {
    _collectedItems.clear();
    _calculatedCollectedItems.clear();
    RefreshBar();
}

void CollectibleInventory::RefreshBar() {
    if (auto* bar = _collectibleInventoryBar.Get()) bar->UpdateUI();
}

void CollectibleInventory::Describe(nlohmann::ordered_json& description) const {
    description["money"] = GetCollectedItemCount(CollectibleType::Money);
    description["keys"] = GetCollectedItemCount(CollectibleType::Keys);
    description["lootboxLvlUp"] = GetCollectedItemCount(CollectibleType::LootboxLvlUp);
}
