#pragma once
// What the player gathers in one battle, kept apart from the bank until the end panel is claimed:
// the raw counts, the reward values counted at the battle's end, and two values carried between
// sub-areas (the character's health and the area name of the end panel).
#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "Battle/CollectibleType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Bank;
class Training;
namespace engine {
class Transform;
}

class CollectibleInventory : public engine::Component {
public:
    static inline engine::Handle<CollectibleInventory> Instance;

    void Construct(Bank* bank);
    void InjectDependencies(engine::Injector& injector) override;
    void Init(Training* training);

    const std::string& CurrentAreaName() const { return _currentAreaName; }
    int GetSavedPlayerHealth() const { return _savedPlayerHealth; }

    // The run loot bar (not built yet).
    void ShowStatusBar(bool value);
    void SetNewRootArea(engine::Transform* areaRoot);
    engine::Transform* Root() const;
    void SetCurrentAreaName(std::string name) { _currentAreaName = std::move(name); }
    // Stores the current health of the player character.
    void SavedPlayerHealth();
    void AddCollectedItem(CollectibleType collectibleType, int amount);
    void CalculateRewards();
    int CalculateItemValue(CollectibleType type) const;
    int GetCalculatedCollectedItemCount(CollectibleType type) const;
    // Money, then keys, into the bank times the multiplier; clears the counts and ends an open
    // battle tutorial.
    void ClaimRewards(int multiplier);

    void OnDestroy() override;

private:
    int GetCollectedItemCount(CollectibleType type) const;
    void ClearCollectedItems();
    static size_t Index(CollectibleType type);

    std::array<int, CollectibleTypeCount> _collectedItems{};
    std::array<int, CollectibleTypeCount> _calculatedCollectedItems{};
    engine::Handle<engine::GameObject> _root;
    std::string _currentAreaName;
    int _savedPlayerHealth = 0;
    engine::Handle<Bank> _bank;
    Training* _training = nullptr;
};
