#pragma once
#include "engine/core/Component.h"

class UIFactory : public engine::Component {};
