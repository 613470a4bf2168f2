#pragma once
#include <string>

enum class CurrencyType { Money = 0, Diamonds = 1, Keys = 2 };

// The enumerator name; a value without a name gives its number.
std::string ToString(CurrencyType type);
