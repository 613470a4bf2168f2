// The tilt of an enemy's bar: the angle off the camera's view line plus 30 degrees, never NaN.
#include "Battle/Enemy/HealthBarFollowCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

TEST(HealthBarFollowCamera, TiltIsTheAngleOffTheViewLinePlusTheOffset) {
    const glm::vec3 camera{0, 10, -10}, forward{0, 0, 1};
    const std::vector<std::tuple<const char*, glm::vec3, glm::vec3, float>> cases = {
        {"straight ahead", {0, 10, 5}, forward, 30.0f},
        {"45 degrees aside", {10, 10, 0}, forward, 75.0f},
        {"at the camera", camera, forward, 30.0f},
        {"no forward", {0, 10, 5}, {0, 0, 0}, 30.0f},
    };
    for (const auto& [name, enemy, f, expected] : cases) {
        float angle = HealthBarFollowCamera::TiltAngle(camera, f, enemy, 30.0f);
        EXPECT_FALSE(std::isnan(angle)) << name;
        EXPECT_NEAR(angle, expected, 1e-3f) << name;
    }
}
