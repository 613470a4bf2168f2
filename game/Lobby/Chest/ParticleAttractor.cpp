/*
 * Moves the coin emitter to the broken item's card, sizes its burst to the number of chunks and
 * pays the chunks into the bank. Init hooks up the coin arrivals, and the bank must be injected
 * before the first SpawnMoney. Both SpawnMoney and OnAttracted pay through ApplyQueuedMoney, which
 * empties the queue.
 */
#include "Lobby/Chest/ParticleAttractor.h"

#include <algorithm>

#include "Bank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"

void ParticleAttractor::InjectDependencies(engine::Injector& injector) {
    injector.Call(this, &ParticleAttractor::Construct);
}

void ParticleAttractor::Init() {
    engine::ui::UIParticleAttractor* attractor = _moneyAttractor.Get();
    if (!attractor) {
        engine::Log::Error("ParticleAttractor.Init: the coin attractor is missing; the coins fly nowhere.");
        return;
    }
    // The token check keeps a second Init from subscribing twice.
    if (!_attractedToken) _attractedToken = attractor->onAttracted.AddListener(this, &ParticleAttractor::OnAttracted);
}

void ParticleAttractor::SpawnMoney(int totalMoney, engine::ui::RectTransform* rectTransform) {
    // Callers pass a price above 0; anything else has no coins to split into.
    if (totalMoney <= 0) return;
    if (rectTransform) {
        // The card's centre is taken through world space because the card and the emitter may have
        // different parents.
        glm::vec3 centre = rectTransform->transform().TransformPoint(glm::vec3(rectTransform->GetRect().Center(), 0.0f));
        if (auto* own = GetComponent<engine::ui::RectTransform>())
            own->SetWorldPosition(centre);
        else
            transform().SetPosition(centre);
    }
    ApplyQueuedMoney();

    std::vector<int> chunks = Split(totalMoney, _maxParticles);
    const int n = int(chunks.size());
    _moneyQueue.insert(_moneyQueue.end(), chunks.begin(), chunks.end());

    if (engine::ParticleSystem* coins = _moneyParticle.Get()) {
        // The cap and the burst count are both set to the number of chunks, so a small price shows
        // fewer coins: a price of 7 gives 7.
        coins->maxParticles = n;
        if (coins->bursts.empty()) coins->bursts.push_back({});
        coins->bursts[0].time = 0.0f;
        coins->bursts[0].count = n;
    }
    PlayParticles();
    // Credited now rather than on the first coin's arrival: see the header.
    ApplyQueuedMoney();
}

// A total of 100 over 15 gives 15 chunks of 6, which is 90, and the last one takes the other 10 to
// become 16. Capping n at the total keeps every chunk at 1 or more, and the sum always equals the
// total.
std::vector<int> ParticleAttractor::Split(int total, int maxParticles) {
    if (total <= 0 || maxParticles <= 0) return {};
    const int n = std::min(maxParticles, total);
    const int chunk = total / n;
    std::vector<int> chunks(size_t(n), chunk);
    chunks.back() += total - n * chunk;
    return chunks;
}

void ParticleAttractor::PlayParticles() {
    if (engine::ui::UIParticles* particles = _moneyParticles.Get()) {
        particles->Clear();
        particles->Play();
    }
}

// SpawnMoney has already drained the queue by the time its coins land, so an arrival normally
// finds nothing left to pay.
void ParticleAttractor::OnAttracted() { ApplyQueuedMoney(); }

void ParticleAttractor::ApplyQueuedMoney() {
    while (!_moneyQueue.empty()) {
        int chunk = _moneyQueue.front();
        // Removed before it is credited, so a nested call during AddCurrency cannot pay the same
        // chunk twice.
        _moneyQueue.pop_front();
        if (_bank) _bank->AddCurrency(CurrencyType::Money, chunk);
    }
}

void ParticleAttractor::OnDestroy() {
    if (engine::ui::UIParticleAttractor* attractor = _moneyAttractor.Get())
        attractor->onAttracted.RemoveListener(_attractedToken);
    _attractedToken = {};
}
