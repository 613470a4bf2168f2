#pragma once
// The three balances: money, diamonds and keys. Every change is stored at once and shown in the
// status bar. Balances are 32-bit; an addition that would pass the largest value stops at it.
#include "CurrencyType.h"
#include "engine/core/Component.h"

class StatusBar;

class Bank : public engine::Component {
public:
    void SetStatusBar(StatusBar* statusBar);

    void Init() { LoadData(); }
    void LoadData();

    void AddCurrency(CurrencyType type, int amount);
    bool TrySubtractCurrency(CurrencyType type, int amount);
    bool HasEnoughCurrency(CurrencyType type, int amount) const;

    int Money() const { return _money; }
    int Diamonds() const { return _premiumCurrency; }
    int Keys() const { return _keys; }

private:
    void SaveData();
    int* Balance(CurrencyType type);

    engine::Handle<StatusBar> _statusBar;
    int _money = 0;
    int _premiumCurrency = 0;
    int _keys = 0;
};
