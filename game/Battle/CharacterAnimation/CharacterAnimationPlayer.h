#pragma once
// Stub for the owner to fill.
#include "Battle/CharacterAnimation/CharacterAnimation.h"

class CharacterAnimationPlayer : public CharacterAnimation {};
