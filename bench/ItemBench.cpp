#include <benchmark/benchmark.h>

#include "Item/ItemGenerator.h"
#include "Item/ItemSkinCounts.h"
#include "engine/core/Random.h"

namespace {

// One chest roll at a chest level where every rarity can come, with its item and attributes.
void BM_ChestRollWithItem(benchmark::State& state) {
    engine::Random::ClearScript();
    engine::Random::InitState(1);
    ItemSkinCounts skins(8);
    ItemProbabilitySettings settings(10);
    for (auto _ : state) {
        Item item = ItemGenerator::GenerateRandomItem(4, settings, skins);
        benchmark::DoNotOptimize(item);
    }
}
BENCHMARK(BM_ChestRollWithItem);

// What saving and loading one equipped item costs.
void BM_ItemJsonEncodeDecode(benchmark::State& state) {
    engine::Random::ClearScript();
    engine::Random::InitState(2);
    ItemSkinCounts skins(8);
    Item item = ItemGenerator::GenerateItemTypeWithRarity(12, skins, ItemType::Rifle, Rarity::Gold);
    for (auto _ : state) {
        std::string json = item.ToJson();
        auto back = Item::FromJson(json);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_ItemJsonEncodeDecode);

}  // namespace
