/*
 * Turns a number into a short text by dividing it by the largest table key that fits, rounding the
 * quotient to one decimal and adding that key's suffix. Both AbbreviateNumber overloads go through
 * Abbreviate, which answers with an empty text below 1000 so that each caller prints its own plain
 * form. ThousandthsCommas works apart from this path, on the digits alone.
 */
#include "AbbrevationUtility.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// Rounds the shortest decimal text of a float to one decimal, ties to even. Working on the text
// means 1.05 is a tie (the float itself is just below it) and huge quotients never pass through
// an integer.
std::string OneDecimal(float value) {
    std::string text = fmt::format("{:f}", value);  // plain digits, never an exponent
    std::string shortest = fmt::format("{}", value);
    // The shortest text may come with an exponent for very large or very small values; then the
    // plain digits are kept, since the split at the point below cannot read an exponent.
    if (shortest.find_first_of("eE") == std::string::npos) text = shortest;
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    size_t dot = text.find('.');
    std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    if (whole.empty()) whole.assign(1, '0');
    char first = fraction.empty() ? '0' : fraction[0];
    std::string rest = fraction.size() > 1 ? fraction.substr(1) : std::string();
    bool roundUp = false;
    if (!rest.empty()) {
        if (rest[0] > '5') {
            roundUp = true;
        } else if (rest[0] == '5') {
            // Exactly 5 is a tie and goes to the even digit: 1.25 stays 1.2 and 1.35 becomes 1.4.
            // Any nonzero digit after the 5 makes it more than a tie, so 1.251 gives 1.3.
            bool beyond = rest.find_first_not_of('0', 1) != std::string::npos;
            roundUp = beyond || ((first - '0') % 2 == 1);
        }
    }
    // Whole part and kept decimal are joined so that one carry runs through both: 9.96 makes "99",
    // rounds to "00", gains a leading 1 and ends as "10.0".
    std::string digits = whole + first;
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i < 0) digits.insert(digits.begin(), '1');
        else ++digits[i];
    }
    std::string out = digits.substr(0, digits.size() - 1) + "." + digits.back();
    // A negative value that rounds to nothing loses its sign: -0.04 gives "0.0".
    bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (negative && !zero ? "-" : "") + out;
}

std::string Abbreviate(float asFloat) {
    float magnitude = std::fabs(asFloat);
    const auto& table = AbbrevationUtility::Abbrevations();
    // Runs from the largest key down, which relies on the map's ascending order: 1,500,000 passes
    // over Qi to B and stops at M with 1.5.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        float key = static_cast<float>(it->first);
        if (key <= magnitude) return OneDecimal(asFloat / key) + it->second;
    }
    return {};
}

}  // namespace

const std::map<int64_t, std::string>& AbbrevationUtility::Abbrevations() {
    static const std::map<int64_t, std::string> abbrevations = {
        {1000LL, "K"},
        {1000000LL, "M"},
        {1000000000LL, "B"},
        {1000000000000LL, "T"},
        {1000000000000000LL, "Qa"},
        {1000000000000000000LL, "Qi"},
    };
    return abbrevations;
}

std::string AbbrevationUtility::AbbreviateNumber(int64_t number) {
    std::string text = Abbreviate(static_cast<float>(number));
    // The plain form prints the integer itself, not its float copy.
    return text.empty() ? fmt::format("{}", number) : text;
}

std::string AbbrevationUtility::AbbreviateNumber(float number) {
    // These come first because NaN compares false with every key and infinity would pass the
    // largest one.
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    std::string text = Abbreviate(number);
    return text.empty() ? fmt::format("{}", number) : text;
}

std::string AbbrevationUtility::ThousandthsCommas(int64_t number) {
    // Negative numbers leave here, so the loop never counts a minus sign as a digit.
    if (number < 10) return fmt::format("{}", number);
    std::string digits = fmt::format("{}", number);
    std::string out;
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // Digits arrive from the right, so a comma is due before the 4th, 7th and so on; count > 0
        // keeps one from ending the text.
        if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
        out.insert(out.begin(), *it);
        ++count;
    }
    return out;
}
