#pragma once
// Plays its sound player once on the first contact after it is armed (a body hitting the floor).
#include "Audio/SoundPlayer.h"
#include "engine/core/Component.h"

class CollisionPlayer : public engine::Component {
public:
    void SetSoundPlayer(SoundPlayer* player) { _soundPlayer = player; }

    void Activate() { _touchGround = false; }
    bool IsArmed() const { return !_touchGround; }

    void OnCollisionEnter(const engine::Collision&) override;

private:
    engine::Handle<SoundPlayer> _soundPlayer;
    bool _touchGround = true;
};
