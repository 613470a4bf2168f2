/*
 * Turns three numbers into label text through Write; until SetTexts hands over the labels, or when
 * one is gone, that update is dropped silently.
 */
#include "UI/StatusBar.h"

#include <string>

void StatusBar::SetTexts(engine::ui::Text* money, engine::ui::Text* premiumCurrency, engine::ui::Text* keys) {
    _moneyText = money;
    _premiumText = premiumCurrency;
    _keysText = keys;
}

void StatusBar::UpdateAll(int money, int premiumCurrency, int keys) {
    UpdateMoney(money);
    UpdatePremiumCurrency(premiumCurrency);
    UpdateKeys(keys);
}

void StatusBar::Write(const engine::Handle<engine::ui::Text>& text, int value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(std::to_string(value));
}
