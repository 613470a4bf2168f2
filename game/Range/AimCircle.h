#pragma once
// Stub for the owner to fill: the aim circle under the current target.
#include "engine/core/Component.h"

class AimCircle : public engine::Component {};
