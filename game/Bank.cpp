/*
 * Keeps the balances in memory and passes each change on to the status bar and then to the save
 * store. LoadData fills them from the store and must run before spending, or they stand at zero.
 * Both changing methods find the balance through Balance, so they share one path for the three
 * currencies.
 */
#include "Bank.h"

#include "GlobalEventManager.h"
#include "SaveManager.h"
#include "UI/StatusBar.h"
#include "engine/core/Log.h"
#include "engine/core/Numeric.h"

void Bank::SetStatusBar(StatusBar* statusBar) { _statusBar = statusBar; }

namespace {
// A balance below zero cannot be spent from or shown: it is taken as 0 (and stored so next time).
void ClampBalance(const char* key, int& balance) {
    if (balance >= 0) return;
    engine::Log::Warning("Bank: the saved \"{0}\" is {1}; it is taken as 0.", key, balance);
    balance = 0;
}
}  // namespace

void Bank::LoadData() {
    if (SaveManager* save = SaveManager::instance.Get()) {
        // The flag sets the direction: false fills the three balances from the store, true in
        // SaveData writes them to it.
        save->Bank(false, _money, _premiumCurrency, _keys);
        ClampBalance("money", _money);
        ClampBalance("premium", _premiumCurrency);
        ClampBalance("keys", _keys);
    } else
        engine::Log::Error("Bank.LoadData: the save store is not initialised; the balances stay.");
    // Runs after the clamping, so the bar never shows a negative balance, and also when there is
    // no store.
    if (StatusBar* bar = _statusBar.Get()) bar->UpdateAll(_money, _premiumCurrency, _keys);
}

void Bank::SaveData() {
    if (SaveManager* save = SaveManager::instance.Get()) save->Bank(true, _money, _premiumCurrency, _keys);
}

int* Bank::Balance(CurrencyType type) {
    switch (type) {
        case CurrencyType::Money: return &_money;
        case CurrencyType::Diamonds: return &_premiumCurrency;
        case CurrencyType::Keys: return &_keys;
    }
    // Reached only by a value outside the enumeration; callers must check for null.
    return nullptr;
}

void Bank::AddCurrency(CurrencyType type, int amount) {
    // A negative amount counts as 0, so this method cannot take money away.
    if (amount < 0) amount = 0;
    // The sum saturates: 2,147,483,000 plus 1,000 stops at 2,147,483,647 instead of wrapping to a
    // negative balance.
    if (int* balance = Balance(type)) {
        *balance = engine::SaturatingAdd(*balance, amount);
        if (StatusBar* bar = _statusBar.Get()) {
            if (type == CurrencyType::Keys) bar->UpdateKeys(*balance);
            else if (type == CurrencyType::Diamonds) bar->UpdatePremiumCurrency(*balance);
            else bar->UpdateMoney(*balance);
        }
    }
    SaveData();
    GlobalEventManager::MoneyChanged();
}

bool Bank::TrySubtractCurrency(CurrencyType type, int amount) {
    // Subtracting a negative amount would add to the balance, so it is refused.
    if (amount < 0) {
        engine::Log::Warning("Попытка вычитания отрицательного значения. Операция отменена.");
        return false;
    }
    int* balance = Balance(type);
    // This check keeps balances from going below zero: 50 from 50 leaves 0, while 51 is refused
    // with nothing changed or saved.
    if (!balance || *balance < amount) return false;
    *balance -= amount;
    if (StatusBar* bar = _statusBar.Get()) {
        if (type == CurrencyType::Keys) bar->UpdateKeys(*balance);
        else if (type == CurrencyType::Diamonds) bar->UpdatePremiumCurrency(*balance);
        else bar->UpdateMoney(*balance);
    }
    SaveData();
    return true;
}

// Only compares. TrySubtractCurrency makes its own check, so calling this first is not required.
bool Bank::HasEnoughCurrency(CurrencyType type, int amount) const {
    switch (type) {
        case CurrencyType::Money: return _money >= amount;
        case CurrencyType::Diamonds: return _premiumCurrency >= amount;
        case CurrencyType::Keys: return _keys >= amount;
    }
    return false;
}
