/*
 * Emits, moves and retires particles on the CPU, driven by Update through Simulate. Each step
 * first ages and moves the living particles, then emits from bursts and rate if the system is
 * playing, then handles the end of the duration. Particles born in a step are therefore first aged
 * in the next one. Play, Stop and Clear only change state or drop particles.
 */
#include "engine/render/ParticleSystem.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

float ParticleSystem::Next01() {
    // Seeding waits for the first draw, so a randomSeed set before then counts and a later change
    // has no effect.
    if (!_rngSeeded) {
        _rng = 0x9E3779B97F4A7C15ull ^ (uint64_t(randomSeed) * 0xBF58476D1CE4E5B9ull);
        _rngSeeded = true;
    }
    // splitmix64
    uint64_t z = (_rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // not reached.
    return float(z >> 40) / float(1ull << 24);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        // Playing a system that already plays does not rewind it; only a stopped one restarts its
        // clock and bursts. Living particles are kept either way.
        if (!p->_playing) {
            p->_time = 0.0f;
            p->_nextBurst = 0;
            p->_emitAccumulator = 0.0f;
        }
        p->_playing = true;
        p->_emitting = true;
    }
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->_playing = false;
        p->_emitting = false;
        if (behavior == StopBehavior::StopEmittingAndClear) p->_particles.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->_particles.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

glm::vec3 ParticleSystem::ParticleWorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::EmitOne() {
    // At the cap the request is dropped without drawing random numbers.
    if (int(_particles.size()) >= std::max(maxParticles, 0)) return;
    auto range = [this](const FloatRange& r) { return r.min + (r.max - r.min) * Next01(); };
    Particle p;
    glm::vec3 pos(0.0f), dir(0.0f, 1.0f, 0.0f);
    float a = Next01() * glm::two_pi<float>();
    switch (shape) {
        case EmitShape::Point:
            dir = glm::vec3(0, 1, 0);
            break;
        case EmitShape::Sphere:
        case EmitShape::Hemisphere: {
            float z = Next01() * 2.0f - 1.0f, r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = glm::vec3(r * std::cos(a), z, r * std::sin(a));
            if (shape == EmitShape::Hemisphere) dir.y = std::abs(dir.y);
            // The cube root spreads particles evenly through the volume: a draw of 0.125 gives
            // half the radius, which encloses an eighth of the ball. Discs use the square root for
            // the same reason.
            pos = dir * shapeRadius * std::cbrt(Next01());
            break;
        }
        case EmitShape::Cone: {
            float spread = glm::radians(std::clamp(coneAngle, 0.0f, 90.0f)) * std::sqrt(Next01());
            dir = glm::vec3(std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a));
            float rr = shapeRadius * std::sqrt(Next01());
            pos = glm::vec3(rr * std::cos(a), 0.0f, rr * std::sin(a));
            break;
        }
        case EmitShape::Circle: {
            float rr = shapeRadius * std::sqrt(Next01());
            dir = glm::vec3(std::cos(a), std::sin(a), 0.0f);
            pos = dir * rr;
            break;
        }
        case EmitShape::Box:
            pos = (glm::vec3(Next01(), Next01(), Next01()) - 0.5f) * boxSize;
            dir = glm::vec3(0, 1, 0);
            break;
    }
    p.velocity = dir * range(startSpeed);
    p.position = pos;
    if (simulationSpace == SimulationSpace::World) {
        // In world space the transform is applied once, at birth, so particles do not follow the
        // object afterwards.
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    p.lifetime = std::max(range(startLifetime), 1e-3f);
    p.startSize = range(startSize);
    p.size = p.startSize * sizeOverLifetimeStart;
    p.startColor = startColor.Evaluate(Next01());
    p.color = p.startColor;
    p.rotation = Next01() * 360.0f;
    _particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move the living particles.
    glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // Local particles are stored in the object's space, so world-down has to be turned into it.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    // With drag 2 and a step of 0.1 s, 0.8 of the velocity stays. The floor at 0 keeps a long step
    // from reversing it.
    float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (Particle& p : _particles) {
        p.age += dt;
        // A particle taken over by an attractor still ages but is not moved here.
        if (p.attractAge < 0.0f) {
            p.velocity = (p.velocity + gravity * dt) * keep;
            p.position += p.velocity * dt;
        }
        float t = std::clamp(p.NormalizedAge(), 0.0f, 1.0f);
        p.size = p.startSize * (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * t);
        p.color = useColorOverLifetime ? p.startColor * colorOverLifetime.Evaluate(t) : p.startColor;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    // Checked only after the particles have moved, so those left by Stop live out their time.
    if (!_playing) return;
    float previous = _time;
    _time += dt;
    if (_emitting) {
        // Bursts must be sorted by time, because the loop stops at the first one that is still to
        // come.
        for (; _nextBurst < bursts.size() && bursts[_nextBurst].time <= _time; ++_nextBurst)
            if (bursts[_nextBurst].time >= previous || previous == 0.0f) Emit(bursts[_nextBurst].count);
        if (rateOverTime > 0.0f) {
            // Carries fractions between steps: a rate of 10 at 0.016 s adds 0.16, so the seventh
            // step reaches 1.12, emits one and keeps 0.12.
            _emitAccumulator += rateOverTime * dt;
            int n = int(_emitAccumulator);
            _emitAccumulator -= float(n);
            Emit(n);
        }
    }
    if (_time >= duration) {
        if (looping) {
            // With a duration of 5, a time of 5.1 wraps to 0.1. The lower bound avoids a division
            // by zero in fmod.
            _time = std::fmod(_time, std::max(duration, 1e-3f));
            _nextBurst = 0;
            // Bursts at time 0 of the next loop.
            for (; _nextBurst < bursts.size() && bursts[_nextBurst].time <= _time; ++_nextBurst)
                Emit(bursts[_nextBurst].count);
        } else {
            _emitting = false;
            // Emission is over, but the system counts as playing until its last particle dies.
            _playing = !_particles.empty();
        }
    }
    if (!_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Start() {
    _begun = true;
    if (playOnAwake && !_playing) Play(false);
}

void ParticleSystem::OnDisable() { ComponentRegistry<ParticleSystem>::Remove(this); }

void ParticleSystem::OnEnable() {
    ComponentRegistry<ParticleSystem>::Add(this);
    if (_begun && playOnAwake && !_playing) Play(false);
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

}  // namespace engine
