/*
 * Picks the name by switch; a cast value such as 7 gives "7".
 */
#include "CurrencyType.h"

std::string ToString(CurrencyType type) {
    switch (type) {
        case CurrencyType::Money: return "Money";
        case CurrencyType::Diamonds: return "Diamonds";
        case CurrencyType::Keys: return "Keys";
    }
    return std::to_string(int(type));
}
