/*
 * Checks that profile zones gather time and entries only while profiling is on, and that recursion
 * counts once. The zones and the switch outlive a test, so it resets them at both ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/FrameProfiler.h"

using engine::ProfileScope;
using engine::ProfileZone;

namespace {
ProfileZone s_outer("Test.Outer");
ProfileZone s_inner("Test.Inner");

void Recurse(int depth) {
    ProfileScope timed(s_outer);
    if (depth > 0) Recurse(depth - 1);
}
}  // namespace

TEST(FrameProfiler, TimesOnlyWhenEnabledAndCountsANestedEntryOnce) {
    ProfileZone::ResetAll();
    { ProfileScope timed(s_outer); }
    EXPECT_EQ(s_outer.Entries(), 0u) << "off by default";
    EXPECT_EQ(s_outer.Nanoseconds(), 0);

    ProfileZone::SetEnabled(true);
    {
        ProfileScope outer(s_outer);
        ProfileScope inner(s_inner);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(s_outer.Entries(), 1u);
    EXPECT_GE(s_outer.Nanoseconds(), 2'000'000);
    // The inner scope opens after the outer one and closes before it, so its time lies within the
    // outer time.
    EXPECT_GE(s_outer.Nanoseconds(), s_inner.Nanoseconds());
    EXPECT_EQ(s_inner.Entries(), 1u);

    // Zeroes the totals but leaves profiling on, as the counts below need.
    ProfileZone::ClearAll();
    Recurse(3);
    // Recurse(3) opens four nested scopes on one zone; only the outermost counts.
    EXPECT_EQ(s_outer.Entries(), 1u) << "re-entering a zone inside itself is not counted again";
    Recurse(0);
    EXPECT_EQ(s_outer.Entries(), 2u);

    EXPECT_EQ(ProfileZone::Find("Test.Inner"), &s_inner);
    EXPECT_EQ(ProfileZone::Find("Test.Missing"), nullptr);
    ProfileZone::ResetAll();
    EXPECT_FALSE(ProfileZone::Enabled());
    EXPECT_EQ(s_outer.Entries(), 0u);
    EXPECT_EQ(s_inner.Nanoseconds(), 0);
}
