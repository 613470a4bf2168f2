#pragma once
// The death event of a character, carrying the bullet that killed it (none for other deaths).
#include "Battle/Bullets/IBullet.h"
#include "engine/core/Event.h"

class DieEvent : public engine::Event<IBullet*> {};
