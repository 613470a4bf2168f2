#pragma once
// Shows or hides the banner at the bottom of the screen.
#include "engine/core/Component.h"

class BannerAdViewer : public engine::Component {
public:
    void ShowBanner(bool show);
    bool BannerIsShown() const { return _bBannerIsShown; }

private:
    bool _bBannerIsShown = false;
};
