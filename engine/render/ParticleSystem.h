#pragma once
// A particle system: emission over time and in bursts, lifetime, speed, size and colour at birth,
// colour and size over life, gravity. Play, Stop and Clear act on child systems too by default.
// It simulates headless as well, so that arrivals reported by an attractor reach game logic.
//
// Particle scatter comes from a generator of the system's own (seeded by randomSeed), not from
// the game's random stream, so that effects never change the game's draws.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace engine {

struct FloatRange {
    float min = 1.0f;
    float max = 1.0f;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class SimulationSpace { Local, World };
enum class EmitShape { Point, Sphere, Hemisphere, Cone, Circle, Box };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float startSize = 1.0f;
    float size = 1.0f;
    Color startColor{1.0f};
    Color color{1.0f};
    float lifetime = 1.0f;
    float age = 0.0f;
    float rotation = 0.0f;  // degrees, for sprites in the interface
    // Where an attractor took the particle over, and at which age (-1: free).
    glm::vec3 attractStart{0.0f};
    float attractAge = -1.0f;
    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    // Main.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    Gradient startColor;  // a random point of the gradient per particle
    float gravityModifier = 0.0f;
    float drag = 0.0f;  // fraction of velocity lost per second
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 1;

    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    // Shape (in the system's local space; cones open along +Y).
    EmitShape shape = EmitShape::Cone;
    float shapeRadius = 1.0f;
    float coneAngle = 25.0f;
    glm::vec3 boxSize{1.0f};

    // Over lifetime.
    bool useColorOverLifetime = false;
    Gradient colorOverLifetime;
    float sizeOverLifetimeStart = 1.0f;  // multipliers of the start size at birth and at death
    float sizeOverLifetimeEnd = 1.0f;

    // Drawing.
    MaterialRef material;  // null: additive white
    bool billboard = true;
    // Set by UIParticles: the system is drawn by its canvas, not by the 3D pass.
    bool drawnByInterface = false;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return int(_particles.size()); }
    float PlaybackTime() const { return _time; }

    std::vector<Particle>& Particles() { return _particles; }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Position of a particle in world space.
    glm::vec3 ParticleWorldPosition(const Particle& p) const;

    // Advances by dt seconds; Update calls it with the frame delta.
    void Simulate(float deltaTime);

    // Play on awake takes effect at the first frame (so settings made right after adding the
    // component count) and again whenever the object is enabled later.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    float Next01();
    std::vector<ParticleSystem*> Family(bool withChildren);

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _time = 0.0f;
    float _emitAccumulator = 0.0f;
    size_t _nextBurst = 0;
    uint64_t _rng = 0;
    bool _rngSeeded = false;
    bool _begun = false;
};

}  // namespace engine
