#pragma once
// What every behaviour reads of the player character. Behaviours live as long as their enemy,
// while the character is replaced on a revive: a handle to a character that is gone falls back to
// the current one, so enemies never lose sight of a revived player.
#include "Battle/Player/PlayerController.h"

class EnemyPlayerRef {
public:
    EnemyPlayerRef() = default;
    explicit EnemyPlayerRef(PlayerController* player) : _player(player) {}

    PlayerController* Get() const {
        if (PlayerController* p = _player.Get()) return p;
        _player = PlayerController::Instance;
        return _player.Get();
    }
    // A missing character counts as dead.
    bool IsDead() const {
        PlayerController* p = Get();
        return !p || p->IsPlayerDead();
    }
    glm::vec3 Position() const {
        PlayerController* p = Get();
        return p ? p->Position() : glm::vec3(0.0f);
    }

private:
    mutable engine::Handle<PlayerController> _player;
};
