#pragma once
// The three numbers at the top of the lobby: money, diamonds and keys, as plain decimal text.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class StatusBar : public engine::Component {
public:
    void SetTexts(engine::ui::Text* money, engine::ui::Text* premiumCurrency, engine::ui::Text* keys);

    void UpdateAll(int money, int premiumCurrency, int keys);
    void UpdateMoney(int value) { Write(_moneyText, value); }
    void UpdatePremiumCurrency(int value) { Write(_premiumText, value); }
    void UpdateKeys(int value) { Write(_keysText, value); }

private:
    static void Write(const engine::Handle<engine::ui::Text>& text, int value);
    engine::Handle<engine::ui::Text> _moneyText, _premiumText, _keysText;
};
