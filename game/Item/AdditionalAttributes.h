#pragma once
#include <string>

// Critical-hit chance and life steal, both in percent. Also used for the inventory's sums.
class AdditionalAttributes {
public:
    float CritChance = 0.0f;
    float Vampirism = 0.0f;

    AdditionalAttributes() = default;
    AdditionalAttributes(float critChance, float vampirism);

    // "0.10 %": two decimals, a blank and a percent sign.
    std::string CritString() const;
    std::string VampirismString() const;

    bool operator==(const AdditionalAttributes&) const = default;
};
