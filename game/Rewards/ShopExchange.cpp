/*
 * Shows the price tag and wires the button to the purchase handler of a derived class, which
 * decides what is paid and given.
 */
#include "Rewards/ShopExchange.h"

#include "CorvaltAnalytics/AnalyticsManager.h"

void ShopExchange::FirstLoad() {
    if (auto* t = priceTMP.Get()) t->SetText(SetPriceTag());
    // The token test keeps a second call from adding another listener, so one click stays one
    // purchase.
    if (engine::ui::Button* b = button.Get(); b && !_clickToken)
        _clickToken = b->onClick.AddListener([this] { OnPurchaseClick(); });
}

void ShopExchange::OnDestroy() {
    if (engine::ui::Button* b = button.Get(); b && _clickToken) b->onClick.RemoveListener(_clickToken);
    _clickToken = {};
}

void ShopExchange::CustomEventPaymentSucceed(const std::string& currency, const std::string& price, const std::string& inappType) {
    CorvaltAnalytics::AnalyticsManager::CustomEvent(
        "payment_succeed", {{"inapp_id", SKU}, {"currency", currency}, {"price", price}, {"inapp_type", inappType}}, false);
}
