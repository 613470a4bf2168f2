#pragma once
#include "engine/core/Component.h"

class Inventory : public engine::Component {};
