#pragma once
// The ad package's sample: a button that flips the banner. The game places none.
#include "engine/core/Component.h"

namespace Veskar::Example {

class ShowBannerExample : public engine::Component {
public:
    bool bBannerIsShown = false;

    // What the sample's button does.
    void OnButtonClicked();
};

}  // namespace Veskar::Example
