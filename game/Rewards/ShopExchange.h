#pragma once
// A shop button that trades one currency for another and reports each trade to analytics.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ShopExchange : public engine::Component {
public:
    std::string SKU;
    engine::Handle<engine::ui::Text> priceTMP;
    engine::Handle<engine::ui::Button> button;

    virtual void GiveReward() = 0;
    virtual void FirstLoad();
    void OnDestroy() override;
    virtual std::string SetPriceTag() = 0;
    virtual void OnPurchaseClick() = 0;
    // "payment_succeed" with the identifier, currency, price and kind, without flushing.
    virtual void CustomEventPaymentSucceed(const std::string& currency, const std::string& price, const std::string& inappType);

protected:
    engine::EventToken _clickToken;
};
