#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read what was logged; keep the console quiet unless asked.
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
