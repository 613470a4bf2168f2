/*
 * Latches the first contact in _touchGround, so later ones stay silent until Activate.
 */
#include "Audio/CollisionPlayer.h"

void CollisionPlayer::OnCollisionEnter(const engine::Collision&) {
    if (_touchGround) return;
    _touchGround = true;
    if (SoundPlayer* player = _soundPlayer.Get()) player->PlayRandomSound();
}
