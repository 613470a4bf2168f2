#pragma once
// Short number texts with a suffix: 1.2K, 3.4M, up to Qi. One decimal, the point as separator;
// ties round half to even on the decimal value (1,250 gives 1.2K, 1,050 gives 1.0K).
#include <cstdint>
#include <map>
#include <string>

class AbbrevationUtility {
public:
    static std::string AbbreviateNumber(int64_t number);
    // Below 1000 in magnitude, the number's own shortest text.
    static std::string AbbreviateNumber(float number);
    // 1234567 gives "1,234,567"; below 10 (negatives too) the plain text.
    static std::string ThousandthsCommas(int64_t number);

    static const std::map<int64_t, std::string>& Abbrevations();
};
