#pragma once
// Shows a broken item's price as a burst of coins flying from its card to the money counter. The
// amount is split into at most 15 chunks, one per coin. The bank is credited as soon as the burst
// starts, so no money waits on the coins: a screen change or a quit before they arrive loses
// nothing. The coins are only a look.
#include <deque>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIParticleAttractor.h"
#include "engine/ui/UIParticles.h"

class Bank;

class ParticleAttractor : public engine::Component {
public:
    void Construct(Bank* bank) { _bank = bank; }
    void InjectDependencies(engine::Injector& injector) override;

    // Scene data.
    engine::Handle<engine::ui::UIParticleAttractor> _moneyAttractor;
    engine::Handle<engine::ui::UIParticles> _moneyParticles;
    engine::Handle<engine::ParticleSystem> _moneyParticle;

    void Init();
    void SpawnMoney(int totalMoney, engine::ui::RectTransform* rectTransform);
    void PlayParticles();
    void OnAttracted();

    static constexpr int MaxParticles = 15;
    // The chunks a total is paid in: n = min(maxParticles, total) of total / n, the last one with
    // the remainder. Nothing for a total of 0 or less.
    static std::vector<int> Split(int total, int maxParticles);
    const std::deque<int>& MoneyQueue() const { return _moneyQueue; }

    void OnDestroy() override;

private:
    void ApplyQueuedMoney();

    std::deque<int> _moneyQueue;
    int _maxParticles = MaxParticles;
    Bank* _bank = nullptr;
    engine::EventToken _attractedToken;
};
