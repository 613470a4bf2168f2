/*
 * Times Inventory recounting its totals while each of ten slots holds a cell with a Blue item. The
 * cells are put in place before Init, and passing the combat power to DoNotOptimize keeps the
 * result in use.
 */
#include <benchmark/benchmark.h>

#include "Lobby/Inventory.h"
#include "Lobby/InventoryCell.h"
#include "engine/core/Scene.h"

// One recount of the ten cells' totals.
static void BM_InventoryRecount(benchmark::State& state) {
    engine::Scene scene;
    scene.MakeCurrent();
    auto* go = scene.CreateGameObject("Inventory");
    auto* inv = go->AddComponent<Inventory>();
    InventoryCell** slots[] = {&inv->_head, &inv->_torso, &inv->_legs,    &inv->_gloves, &inv->_vest,
                               &inv->_boots, &inv->_pistol, &inv->_shotgun, &inv->_rifle, &inv->_grenade};
    // The slot array is indexed by item type, so its order must match ItemType and ItemTypeCount
    // must not exceed ten.
    for (int t = 0; t < ItemTypeCount; ++t) {
        auto* c = scene.CreateGameObject("Cell", &go->transform())->AddComponent<InventoryCell>();
        c->item = Item(ItemType(t), Rarity::Blue, 3, 1);
        *slots[t] = c;
    }
    inv->Init(nullptr);
    for (auto _ : state) {
        inv->CalculateTotalStats();
        benchmark::DoNotOptimize(inv->TotalStatsWithStrongWeapon().TotalCombatPower);
    }
}
BENCHMARK(BM_InventoryRecount);
