/*
 * Adds a tornado mode to the enemy navigation. Tornado picks the current speed, IsRunning feeds it
 * to the base class, and RotateToPath swaps path-facing for a steady spin.
 */
#include "Battle/Enemy/EnemyNavigationMeleeBoss.h"

#include "engine/core/Time.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

void EnemyNavigationMeleeBoss::Init(CharacterAnimationEnemy* animationEnemy, engine::Transform* rotator, float speed) {
    EnemyNavigation::Init(animationEnemy, rotator, speed);
    _currentSpeed = speed;
}

// The base reads normalSpeed, so the current speed stands in for it during the call and the saved
// value is put back afterwards.
void EnemyNavigationMeleeBoss::IsRunning(bool value) {
    float saved = normalSpeed;
    normalSpeed = _currentSpeed;
    EnemyNavigation::IsRunning(value);
    normalSpeed = saved;
}

void EnemyNavigationMeleeBoss::RotateToPath() {
    if (!_tornadoMode) {
        EnemyNavigation::RotateToPath();
        return;
    }
    engine::Transform* r = Rotator();
    if (!r) return;
    // In double, so the angle keeps its precision however long the battle runs.
    double degrees = std::fmod(engine::Time::GameTime() * double(_tornadoRotationSpeed), 360.0);
    // The angle comes from game time, not from the previous one: at 1000 degrees per second, 0.5 s
    // gives 500, wrapped to 140.
    r->SetLocalRotation(glm::angleAxis(glm::radians(float(degrees)), glm::vec3(0, 1, 0)));
}

void EnemyNavigationMeleeBoss::Tornado(bool value) {
    _tornadoMode = value;
    // Always computed from normalSpeed, so repeated calls do not add up: 3 + 2 = 5 each time.
    _currentSpeed = normalSpeed + (value ? _boostSpeed : 0.0f);
    if (engine::NavMeshAgent* agent = _agent.Get()) agent->SetSpeed(_currentSpeed);
    // Passing false leaves the speed at zero until the next IsRunning(true).
    IsRunning(value);
}
