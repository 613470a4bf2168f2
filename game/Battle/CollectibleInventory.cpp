#include "Battle/CollectibleInventory.h"

#include "Bank.h"
#include "Battle/CollectibleCalculator.h"
#include "Battle/Player/PlayerController.h"
#include "Battle/Player/PlayerHealth.h"
#include "CurrencyType.h"
#include "Training/Training.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Numeric.h"

void CollectibleInventory::InjectDependencies(engine::Injector& injector) {
    injector.Call(this, &CollectibleInventory::Construct);
}

void CollectibleInventory::Construct(Bank* bank) { _bank = bank; }

void CollectibleInventory::Init(Training* training) {
    if (!Instance) Instance = this;
    else if (Instance.Get() != this) engine::Log::Error("Multiple instances of CollectibleInventory.");
    _training = training;
    _calculatedCollectedItems.fill(0);
}

void CollectibleInventory::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

size_t CollectibleInventory::Index(CollectibleType type) {
    int i = int(type);
    return size_t(i < 0 ? 0 : (i >= CollectibleTypeCount ? CollectibleTypeCount - 1 : i));
}

void CollectibleInventory::ShowStatusBar(bool) {}

void CollectibleInventory::SetNewRootArea(engine::Transform* areaRoot) {
    _root = areaRoot ? &areaRoot->gameObject() : nullptr;
}

engine::Transform* CollectibleInventory::Root() const {
    engine::GameObject* o = _root.Get();
    return o ? &o->transform() : nullptr;
}

void CollectibleInventory::SavedPlayerHealth() {
    PlayerController* player = PlayerController::Instance.Get();
    PlayerHealth* health = player ? player->Health() : nullptr;
    if (!health) {
        engine::Log::Warning("CollectibleInventory.SavedPlayerHealth: there is no player character; the saved health stays {0}.",
                             _savedPlayerHealth);
        return;
    }
    _savedPlayerHealth = health->GetLastSavedHealth();
}

void CollectibleInventory::AddCollectedItem(CollectibleType collectibleType, int amount) {
    int& count = _collectedItems[Index(collectibleType)];
    count = engine::SaturatingAdd(count, amount);
}

int CollectibleInventory::GetCollectedItemCount(CollectibleType type) const { return _collectedItems[Index(type)]; }

int CollectibleInventory::CalculateItemValue(CollectibleType type) const {
    int count = GetCollectedItemCount(type);
    return type == CollectibleType::Money ? CollectibleCalculator::CalculateMoney(count) : count;
}

void CollectibleInventory::CalculateRewards() {
    for (int t = 0; t < CollectibleTypeCount; ++t) _calculatedCollectedItems[size_t(t)] = CalculateItemValue(CollectibleType(t));
}

int CollectibleInventory::GetCalculatedCollectedItemCount(CollectibleType type) const {
    return _calculatedCollectedItems[Index(type)];
}

void CollectibleInventory::ClaimRewards(int multiplier) {
    auto pay = [&](CollectibleType type, CurrencyType currency) {
        int value = GetCalculatedCollectedItemCount(type);
        if (value <= 0) return;
        Bank* bank = _bank.Get();
        if (!bank) {
            engine::Log::Error("CollectibleInventory.ClaimRewards: no bank; {0} {1} are not paid.", value, ToString(type));
            return;
        }
        bank->AddCurrency(currency, engine::SaturateToInt(double(value) * double(multiplier)));
    };
    pay(CollectibleType::Money, CurrencyType::Money);
    pay(CollectibleType::Keys, CurrencyType::Keys);
    ClearCollectedItems();
    if (_training && !_training->IsTrainingComplete(TrainingType::BattleTraining))
        _training->CompleteTraining(TrainingType::BattleTraining);
}

void CollectibleInventory::ClearCollectedItems() {
    _collectedItems.fill(0);
    _calculatedCollectedItems.fill(0);
}
