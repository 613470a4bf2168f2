/*
 * A component whose ShowBanner accepts the flag and does nothing with it.
 */
#pragma once
#include "engine/core/Component.h"

class BannerAdViewer : public engine::Component {
public:
    void ShowBanner(bool) {}
};
