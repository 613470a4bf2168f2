#pragma once
// The out-of-keys offer: keys for a rewarded ad. Until the offer is in, both calls do nothing.
#include "engine/core/Component.h"

class OutOfKeysReward : public engine::Component {
public:
    virtual ~OutOfKeysReward() = default;
    virtual void ShowAdButton() {}
    virtual void ShowPanel() {}
};
