#include <gtest/gtest.h>

#include "engine/core/TimeSpan.h"

using engine::DateTime;
using engine::TimeSpan;

TEST(TimeSpan, ComponentsOfAClockWithFractionsCutOff) {
    TimeSpan span(2 * 86400 + 5 * 3600 + 7 * 60 + 9.999);
    EXPECT_EQ(span.Days(), 2);
    EXPECT_EQ(span.Hours(), 5);
    EXPECT_EQ(span.Minutes(), 7);
    EXPECT_EQ(span.Seconds(), 9);
    EXPECT_DOUBLE_EQ(TimeSpan::Between(DateTime(2026, 1, 2), DateTime(2026, 1, 1, 23)).TotalSeconds(), 3600.0);
}

TEST(TimeSpan, CountdownPatterns) {
    struct Case {
        double seconds;
        const char* hours;    // "hh'h 'mm" + "m"
        const char* minutes;  // "mm'm 'ss" + "s"
    };
    const Case cases[] = {
        {3600.0, "01h 00m", "00m 00s"},    {3599.9, "00h 59m", "59m 59s"}, {1805.0, "00h 30m", "30m 05s"},
        {59.0, "00h 00m", "00m 59s"},      {0.0, "00h 00m", "00m 00s"},    {-5.0, "00h 00m", "00m 00s"},
        {90000.0, "01h 00m", "00m 00s"},  // days are not shown, the hours are the 0-23 component
    };
    for (const Case& c : cases) {
        TimeSpan span(c.seconds);
        EXPECT_EQ(span.Format("hh'h 'mm") + "m", c.hours) << c.seconds;
        EXPECT_EQ(span.Format("mm'm 'ss") + "s", c.minutes) << c.seconds;
        // The keys label writes the suffix inside the pattern; the text is the same.
        EXPECT_EQ(span.Format("hh'h 'mm'm'"), c.hours) << c.seconds;
        EXPECT_EQ(span.Format("mm'm 'ss's'"), c.minutes) << c.seconds;
    }
    EXPECT_EQ(TimeSpan(3 * 86400 + 61).Format("d\\:h:m:s"), "3:0:1:1");
}
