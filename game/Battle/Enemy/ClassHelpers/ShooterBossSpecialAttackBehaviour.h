#pragma once
// The shooter boss's barrage: the main weapon away, the rocket launcher out, rockets at the player
// character through walls until the rage has drained.
#include "Battle/Enemy/AttackBehaviour.h"
#include "Battle/Enemy/Interface/IEnemySpecialAttack.h"

class CharacterAnimationBossShooter;

class ShooterBossSpecialAttackBehaviour : public AttackBehaviour, public IEnemySpecialAttack {
public:
    ShooterBossSpecialAttackBehaviour(EnemyNavigation* navigation, PlayerController* playerController,
                                      CharacterAnimationBossShooter* animationEnemy, Weapon* weaponMain,
                                      Weapon* weaponSpecial, float shootDelay, bool ignoreWallInAttackState);

    void StartBehaviour() override;
    void EndBehaviour() override;
    EnemyState SpecialAttack(EnemyState state) override;

private:
    engine::Handle<CharacterAnimationBossShooter> _animationBoss;
    engine::Handle<Weapon> _weaponMain;
};
