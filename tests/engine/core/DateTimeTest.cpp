/*
 * Pins down the calendar type DateTime and the DeviceClock that supplies the current time. Text
 * form, field checks and arithmetic are tested at leap days, year ends and the limits of the
 * range, the years 1 to 9999 in milliseconds. Parsing reports bad input with an empty result, the
 * constructor throws, and addition clamps to the nearest limit.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"

#include <cmath>
#include <stdexcept>

using engine::DateTime;
using engine::DeviceClock;

TEST(DateTime, TextRoundTripsAndFieldsReadBack) {
    struct Case {
        DateTime value;
        const char* text;
    };
    // The default value is the first moment of the range. The other cases cover leap days, the
    // last moment and fields that need leading zeros.
    const Case cases[] = {
        {DateTime(), "0001-01-01T00:00:00.000"},
        {DateTime(2024, 2, 29, 23, 59, 59, 999), "2024-02-29T23:59:59.999"},
        {DateTime(2000, 2, 29), "2000-02-29T00:00:00.000"},
        {DateTime(1970, 1, 1, 0, 0, 0, 1), "1970-01-01T00:00:00.001"},
        {DateTime(9999, 12, 31, 23, 59, 59, 999), "9999-12-31T23:59:59.999"},
        {DateTime(2023, 7, 4, 8, 5, 3, 40), "2023-07-04T08:05:03.040"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToString(), c.text);
        auto parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(*parsed, c.value) << c.text;
    }
    // The seven fields all differ, so a getter that returns the wrong one is noticed.
    const DateTime t(2023, 7, 4, 8, 5, 3, 40);
    EXPECT_EQ(t.Year(), 2023);
    EXPECT_EQ(t.Month(), 7);
    EXPECT_EQ(t.Day(), 4);
    EXPECT_EQ(t.Hour(), 8);
    EXPECT_EQ(t.Minute(), 5);
    EXPECT_EQ(t.Second(), 3);
    EXPECT_EQ(t.Millisecond(), 40);
    EXPECT_EQ(DateTime::MaxValue(), DateTime(9999, 12, 31, 23, 59, 59, 999));
}

TEST(DateTime, ParseRejectsAnythingButTheExactForm) {
    // Several entries have the right 23 characters and fail on content alone, such as a sign or a
    // space where a lenient number reader would let it pass.
    const char* bad[] = {
        "",
        "garbage",
        "2024-02-30T00:00:00.000",   // no such day
        "2023-02-29T00:00:00.000",   // not a leap year
        "1900-02-29T00:00:00.000",   // century, not a leap year
        "0000-01-01T00:00:00.000",   // before the first year
        "2024-13-01T00:00:00.000",
        "2024-00-10T00:00:00.000",
        "2024-01-01T24:00:00.000",
        "2024-01-01T00:60:00.000",
        "2024-01-01T00:00:60.000",
        "2024-01-01 00:00:00.000",   // space for T
        "2024-01-01T00:00:00",       // no milliseconds
        "2024-01-01T00:00:00.0000",  // too long
        "2024-01-01T00:00:00.000Z",  // offsets are not part of the form
        "2024-1-01T00:00:00.0000",
        "+024-01-01T00:00:00.000",
        "2024-01-01T00:00:0 .000",
        "2024-01-01T00:00:00.-01",
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::Parse(text)) << text;
    // Embedded NUL: the size is right but the content is not.
    EXPECT_FALSE(DateTime::Parse(std::string_view("2024-01-01T00:00:00.00\0", 23)));
}

TEST(DateTime, ConstructorRefusesInvalidFields) {
    // 2023 has no 29 February; the next lines break the day of a short month, the year, the
    // millisecond and the hour, one field at a time.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 4, 31), std::out_of_range);
    EXPECT_THROW(DateTime(10000, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, 0, 0, 0, 1000), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 1, 1, -1), std::out_of_range);
    EXPECT_TRUE(DateTime::IsValid(2024, 2, 29));
    // 2100 divides by 100 but not by 400, so it isn't a leap year. IsValid answers without
    // throwing.
    EXPECT_FALSE(DateTime::IsValid(2100, 2, 29));
}

TEST(DateTime, ArithmeticCrossesCalendarBoundaries) {
    const DateTime newYearsEve(2023, 12, 31, 23, 59, 59, 500);
    // Half a second carries through every field up to the year.
    EXPECT_EQ(newYearsEve.AddSeconds(0.5), DateTime(2024, 1, 1));
    EXPECT_EQ(DateTime(2024, 2, 28, 12).AddDays(1), DateTime(2024, 2, 29, 12));
    EXPECT_EQ(DateTime(2023, 2, 28, 12).AddDays(1), DateTime(2023, 3, 1, 12));
    EXPECT_EQ(DateTime(2024, 3, 1).AddSeconds(-1), DateTime(2024, 2, 29, 23, 59, 59));
    // 2024 is a leap year, so 366 days lead exactly to the next New Year.
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(366), DateTime(2025, 1, 1));
    // Rounded to the nearest millisecond.
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(0.0014), DateTime(2024, 1, 1, 0, 0, 0, 1));
    // 1.6 ms becomes 2; cutting off the fraction would give 1.
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(0.0016), DateTime(2024, 1, 1, 0, 0, 0, 2));

    const DateTime a(2024, 3, 10, 8), b(2024, 3, 9, 20, 0, 0, 250);
    // From 20:00:00.250 to 08:00 the next day is twelve hours less a quarter second, 43199.75 s.
    // Swapping the operands changes just the sign.
    EXPECT_DOUBLE_EQ(a.SecondsSince(b), 12 * 3600 - 0.25);
    EXPECT_DOUBLE_EQ(b.SecondsSince(a), -(12 * 3600 - 0.25));
    // Adding a difference back has to land on the same millisecond.
    EXPECT_EQ(b.AddSeconds(a.SecondsSince(b)), a);
    EXPECT_LT(b, a);
    EXPECT_GT(a, b);
    EXPECT_NE(a, b);
    // 3725.125 s is 1 h 2 min 5.125 s, which stays on the same day; Date then drops the time.
    EXPECT_EQ(a.AddSeconds(3725.125).Date(), DateTime(2024, 3, 10));
    EXPECT_EQ(DateTime(2024, 3, 10).Date(), DateTime(2024, 3, 10));
}

// Sums outside the range stop at the nearest limit, so callers never get an invalid date or an
// exception. NaN has no direction, so the value stays as it was and a warning is logged.
TEST(DateTime, AdditionStaysInsideTheRange) {
    engine::Log::StartCapture();
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    // A billion days is over two million years, far past the year 9999.
    EXPECT_EQ(DateTime(2024, 1, 1).AddDays(1e9), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(-1e300), DateTime::MinValue());
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(INFINITY), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(NAN), DateTime(2024, 1, 1));
    // Added to the current count without a check, this would overflow a signed 64-bit integer, so
    // the limit must be tested before the sum.
    EXPECT_EQ(DateTime(2024, 1, 1).AddMilliseconds(INT64_MAX), DateTime::MaxValue());
    EXPECT_EQ(DateTime(2024, 1, 1).AddMilliseconds(INT64_MIN), DateTime::MinValue());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "DateTime.AddSeconds: NaN"));
    engine::Log::StopCapture();
}

// A fixed clock lets tests of time-based code set the moment and move it by hand.
TEST(DeviceClock, OverrideFixesNowUntilReset) {
    const DateTime fixed(2024, 5, 6, 7, 8, 9, 10);
    DeviceClock::SetOverride(fixed);
    EXPECT_TRUE(DeviceClock::HasOverride());
    EXPECT_EQ(DeviceClock::Now(), fixed);
    DeviceClock::Advance(86400.5);
    // 86400.5 s is one day and 500 ms, which turns 10 ms into 510.
    EXPECT_EQ(DeviceClock::Now(), DateTime(2024, 5, 7, 7, 8, 9, 510));
    // The override is shared by the process and would reach later tests if it stayed.
    DeviceClock::Reset();
    EXPECT_FALSE(DeviceClock::HasOverride());
}
