/*
 * Pins the exact text AbbrevationUtility gives for whole and real numbers, and where it puts
 * thousands separators. Tables and single checks cover rounding ties, suffix boundaries and the
 * ends of the integer and float ranges.
 */
#include "AbbrevationUtility.h"

#include <gtest/gtest.h>

// Below 1000 the number is printed whole; from there on it has one decimal and a suffix. INT64_MIN
// matters because its magnitude does not fit in int64_t, so simply negating it would overflow.
TEST(AbbrevationUtilityTest, IntegerCases) {
    struct Case {
        int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-999, "-999"},
        {1000, "1.0K"},
        {1234, "1.2K"},
        {1250, "1.2K"},  // tie: half to even
        {1350, "1.4K"},  // tie: half to even
        {1050, "1.0K"},  // tie on the decimal value, although the float lies just below it
        {1251, "1.3K"},
        {1500000, "1.5M"},
        {-2500, "-2.5K"},
        {999999, "1000.0K"},  // no carry into the next suffix
        {2000000000, "2.0B"},
        {7000000000000LL, "7.0T"},
        {3000000000000000LL, "3.0Qa"},
        {INT64_MAX, "9.2Qi"},
        {INT64_MIN, "-9.2Qi"},
    };
    for (const auto& c : cases) EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(c.value), c.text) << c.value;
}

// A float below 1000 keeps a fraction, as in 12.5, but 999.0 prints without one.
TEST(AbbrevationUtilityTest, RealCases) {
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(12.5f), "12.5");
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(999.0f), "999");
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(1250.0f), "1.2K");
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(-3.5e6f), "-3.5M");
    // Far past every suffix, and not finite: text, never an overflowing conversion.
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(2.5e20f), "250.0Qi");
    // Close to the largest float; only some text is required, not a certain form.
    EXPECT_FALSE(AbbrevationUtility::AbbreviateNumber(3.0e38f).empty());
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

// Groups are counted from the right, so 12345 splits into 12 and 345.
TEST(AbbrevationUtilityTest, ThousandthsCommas) {
    EXPECT_EQ(AbbrevationUtility::ThousandthsCommas(9), "9");
    EXPECT_EQ(AbbrevationUtility::ThousandthsCommas(10), "10");
    EXPECT_EQ(AbbrevationUtility::ThousandthsCommas(12345), "12,345");
    EXPECT_EQ(AbbrevationUtility::ThousandthsCommas(1234567), "1,234,567");
    EXPECT_EQ(AbbrevationUtility::ThousandthsCommas(-12345), "-12345");
    EXPECT_EQ(AbbrevationUtility::ThousandthsCommas(INT64_MAX), "9,223,372,036,854,775,807");
}
