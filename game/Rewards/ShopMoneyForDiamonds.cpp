/*
 * Sells money for diamonds. A click first takes the price from the bank, then adds the reward and
 * reports the trade; when the price cannot be taken, nothing is given and the failure sound plays.
 * The bank arrives through injection.
 */
#include "Rewards/ShopMoneyForDiamonds.h"

#include "Audio/AudioManager.h"
#include "Bank.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"

void ShopMoneyForDiamonds::InjectDependencies(engine::Injector& injector) { injector.Call(this, &ShopMoneyForDiamonds::Construct); }

void ShopMoneyForDiamonds::FirstLoad() {
    if (_price <= 0 || _reward <= 0) {
        engine::Log::Error("ShopMoneyForDiamonds: \"{0}\" has the price {1} and the reward {2}; both must be 1 or more, so it is switched off.",
                           SKU, _price, _reward);
        if (auto* t = priceTMP.Get()) t->SetText(SetPriceTag());
        // Returning before the base call also means that no click listener is added.
        if (engine::ui::Button* b = button.Get()) b->SetInteractable(false);
        return;
    }
    ShopExchange::FirstLoad();
}

std::string ShopMoneyForDiamonds::SetPriceTag() { return std::to_string(_price); }

void ShopMoneyForDiamonds::GiveReward() {
    if (_bank) _bank->AddCurrency(CurrencyType::Money, _reward);
}

void ShopMoneyForDiamonds::OnPurchaseClick() {
    AudioManager* audio = AudioManager::Instance.Get();
    // The subtraction stands last, so diamonds leave the bank only after the other conditions
    // hold.
    if (_price <= 0 || _reward <= 0 || !_bank || !_bank->TrySubtractCurrency(CurrencyType::Diamonds, _price)) {
        if (audio) audio->PlaySound(Sound::ButtonClickFail, false);
        return;
    }
    GiveReward();
    CustomEventPaymentSucceed("diamonds", SetPriceTag(), "shop_money_for_diamonds");
    if (audio) audio->PlaySound(Sound::ButtonClick, false);
}
