/*
 * A component whose Init accepts a Training pointer and does nothing with it.
 */
#pragma once
#include "engine/core/Component.h"

class Training;

class AdViewer : public engine::Component {
public:
    void Init(Training*) {}
};
