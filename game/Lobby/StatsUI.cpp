/*
 * Keeps the five numbers for the getters and writes each to its text, skipping a label that is
 * gone, so the stored values stay current even without widgets.
 */
#include "Lobby/StatsUI.h"

#include <fmt/format.h>

namespace {
void Write(const engine::Handle<engine::ui::Text>& text, std::string value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(std::move(value));
}
}  // namespace

void StatsUI::Set(int health, int attack, int defense, int speed, int power) {
    _health = health, _attack = attack, _defense = defense, _speed = speed, _power = power;
    Write(hpTMP, std::to_string(health));
    Write(atkTMP, std::to_string(attack));
    Write(defTMP, std::to_string(defense));
    Write(spdTMP, std::to_string(speed));
    Write(powerTMP, fmt::format("{0}{1}", powerTag, power));
}
