#pragma once
// The battle's store of what was picked up: raw counts while the battle runs, reward values
// counted at its end, paid into the bank by the end panel. Nothing of it is saved.
#include "Battle/CollectibleType.h"
#include "ScriptableObject/Prefabs.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Inspectable.h"

#include <glm/vec3.hpp>

#include <map>
#include <string>

class Bank;
class Training;
class CollectibleInventoryBar;

class CollectibleInventory : public engine::Component, public engine::Inspectable {
public:
    static inline engine::Handle<CollectibleInventory> Instance;

    Prefabs _prefabs;  // pickup templates by CollectibleType
    engine::Handle<CollectibleInventoryBar> _collectibleInventoryBar;

    void InjectDependencies(engine::Injector& injector) override;
    // The raw counts collected in this battle.
    void Describe(nlohmann::ordered_json& description) const override;
    void Construct(Bank* bank);
    void Init(Training* training);

    const std::string& CurrentAreaName() const { return _currentAreaName; }
    int GetSavedPlayerHealth() const { return _savedPlayerHealth; }

    void ShowStatusBar(bool value);
    void SetNewRootArea(engine::Transform* areaRoot);
    void SetCurrentAreaName(const std::string& name) { _currentAreaName = name; }
    void SavedPlayerHealth();
    // One pickup bursting out at the position, under the current sub-area.
    void SpawnCollectibleObject(CollectibleType collectibleType, const glm::vec3& position);
    void AddCollectedItem(CollectibleType collectibleType, int amount);
    void CalculateRewards();
    int CalculateItemValue(CollectibleType type) const;
    int GetCalculatedCollectedItemCount(CollectibleType type) const;
    void ClaimRewards(int multiplier);

    int GetCollectedItemCount(CollectibleType type) const;
    engine::Transform* Root() const { return _root.Get() ? &_root->transform() : nullptr; }

    void OnDestroy() override;

private:
    template <class F>
    void ClaimItemReward(CollectibleType type, F rewardAction) {
        int value = GetCalculatedCollectedItemCount(type);
        if (value > 0) rewardAction(value);
    }
    void ClearCollectedItems();
    void RefreshBar();

    std::map<CollectibleType, int> _collectedItems;
    std::map<CollectibleType, int> _calculatedCollectedItems;
    engine::Handle<engine::GameObject> _root;
    std::string _currentAreaName;
    int _savedPlayerHealth = 0;
    engine::Handle<Bank> _bank;
    engine::Handle<Training> _training;
};
