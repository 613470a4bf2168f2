#pragma once
// The exchange that pays diamonds for money.
#include "Rewards/ShopExchange.h"

class Bank;

class ShopMoneyForDiamonds : public ShopExchange {
public:
    void Construct(Bank* bank) { _bank = bank; }
    void InjectDependencies(engine::Injector& injector) override;

    // Scene data: diamonds paid and money received.
    int _price = 0;
    int _reward = 0;

    void GiveReward() override;
    // A price or reward below 1 would give money away: such a button is switched off.
    void FirstLoad() override;
    std::string SetPriceTag() override;
    void OnPurchaseClick() override;

private:
    Bank* _bank = nullptr;
};
