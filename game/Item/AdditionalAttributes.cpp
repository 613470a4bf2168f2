/*
 * Turns the two percentages into display text. Both string methods go through one formatter that
 * works on decimal digits as characters rather than on the binary value, so a tie is judged on the
 * number as it is written.
 */
#include "Item/AdditionalAttributes.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace {

// Two decimals of the value as the player reads it: the shortest decimal form of the float,
// rounded half to even, so 0.125 shows 0.12 and 0.135 shows 0.14.
std::string FormatTwoDecimals(float value) {
    // Infinity and NaN have no digits to round, so they skip the digit handling below.
    if (!std::isfinite(value)) return fmt::format("{:.2f}", value);
    char buffer[96];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));

    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

    // Digits kept: the whole part and two decimals, as one number to carry through.
    std::string digits(whole);
    // Short fractions are padded with zeros: 0.1 becomes the digits 010.
    for (size_t i = 0; i < 2; ++i) digits.push_back(i < fraction.size() ? fraction[i] : '0');
    std::string_view rest = fraction.size() > 2 ? fraction.substr(2) : std::string_view();

    bool roundUp = false;
    if (!rest.empty()) {
        if (rest.front() > '5') {
            roundUp = true;
        } else if (rest.front() == '5') {
            bool beyondHalf = rest.find_first_not_of('0', 1) != std::string_view::npos;
            // On an exact tie an odd last digit goes up: 2.675 gives 267 with rest 5, and the odd
            // 7 makes it 2.68.
            roundUp = beyondHalf || ((digits.back() - '0') % 2 == 1);
        }
    }
    if (roundUp) {
        // The carry runs leftwards through nines. 9.996 gives 999, which turns to 000 and gets a
        // leading 1, so 1000 prints as 10.00.
        size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0) digits.insert(digits.begin(), '1');
        }
    }

    // Tested after rounding, so -0.001 prints 0.00 while -0.006 keeps its sign as -0.01.
    bool isZero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = negative && !isZero ? "-" : "";
    out.append(digits, 0, digits.size() - 2);
    out.push_back('.');
    out.append(digits, digits.size() - 2, 2);
    return out;
}

}  // namespace

AdditionalAttributes::AdditionalAttributes(float critChance, float vampirism)
    : CritChance(critChance), Vampirism(vampirism) {}

std::string AdditionalAttributes::CritString() const { return FormatTwoDecimals(CritChance) + " %"; }
std::string AdditionalAttributes::VampirismString() const { return FormatTwoDecimals(Vampirism) + " %"; }
