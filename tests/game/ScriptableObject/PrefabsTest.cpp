/*
 * Pins down the index handling of Prefabs: with three entries, -1 yields the first and 3 the last,
 * while an empty list gives empty text and an error.
 */
#include <gtest/gtest.h>

#include "ScriptableObject/Prefabs.h"
#include "engine/core/Log.h"

TEST(PrefabsTest, IndicesAreClampedAndAnEmptyListYieldsNothing) {
    Prefabs prefabs({"A", "B", "C"});
    EXPECT_EQ(prefabs.Get(-1), "A");
    EXPECT_EQ(prefabs.Get(1), "B");
    EXPECT_EQ(prefabs.Get(3), "C");
    EXPECT_EQ(prefabs.GetLength(), 3);

    engine::Log::StartCapture();
    EXPECT_EQ(Prefabs().Get(0), "");
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Prefabs.Get: the template list is empty (index 0)."));
    engine::Log::StopCapture();
}
