/*
 * Checks how a span built from seconds is split and printed, with truncation, clamping at zero and
 * saturation at the top.
 */
#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"

TEST(TimeSpanTest, CountdownFormsTruncateAndNeverGoNegative) {
    // Countdown shows hours and minutes from one hour up and minutes and seconds below that. Whole
    // days are dropped, so 86400 + 65 s reads "01m 05s".
    struct Case {
        double seconds;
        const char* countdown;
    } cases[] = {
        {5 * 3600 + 7 * 60 + 59.9, "05h 07m"}, {7 * 60 + 9, "07m 09s"}, {-3, "00m 00s"},     {1199.99, "19m 59s"},
        {86399, "23h 59m"},                    {86400 + 65, "01m 05s"}, {-1e300, "00m 00s"}, {0, "00m 00s"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::TimeSpan::FromSeconds(c.seconds).Countdown(), c.countdown) << c.seconds;

    auto span = engine::TimeSpan::FromSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5.7);
    EXPECT_EQ(span.Days(), 2);
    EXPECT_EQ(span.Hours(), 3);
    EXPECT_EQ(span.Minutes(), 4);
    EXPECT_EQ(span.Seconds(), 5);
    EXPECT_EQ(span.Format("dd'd 'hh\\:mm\\:ss"), "02d 03:04:05");
    EXPECT_EQ(engine::TimeSpan::FromSeconds(1e300).WholeSeconds(), INT64_MAX);
    EXPECT_EQ(engine::TimeSpan::Between(engine::DateTime(2026, 1, 5, 12), engine::DateTime(2026, 1, 5, 11)).TotalSeconds(), -3600);
}
