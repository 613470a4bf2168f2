#pragma once
// The melee boss's navigation: a tornado mode that runs faster and spins the model at a fixed rate.
#include "Battle/Enemy/EnemyNavigation.h"

class EnemyNavigationMeleeBoss : public EnemyNavigation {
public:
    float _tornadoRotationSpeed = 1000.0f;  // degrees per second
    float _boostSpeed = 2.0f;

    void Init(CharacterAnimationEnemy* animationEnemy, engine::Transform* rotator, float speed) override;
    void IsRunning(bool value) override;
    void RotateToPath() override;
    void Tornado(bool value);

    bool TornadoMode() const { return _tornadoMode; }
    float CurrentSpeed() const { return _currentSpeed; }

private:
    bool _tornadoMode = false;
    float _currentSpeed = 0.0f;
};
