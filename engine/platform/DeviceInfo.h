#pragma once
// What the device is: handheld or not, memory, processors and the current screen resolution.
// Values the platform cannot tell are 0. Tests and the window backend set what they know.
#include <optional>

namespace engine {

struct DeviceInfo {
    bool isHandheld = false;
    int systemMemoryMB = 0;
    int graphicsMemoryMB = 0;
    int processorCount = 0;
    int screenWidth = 0;
    int screenHeight = 0;

    // The override when set, else what this machine reports.
    static DeviceInfo Current();
    static void SetOverride(std::optional<DeviceInfo> info);
    // The window backend reports the resolution it runs at.
    static void SetScreenResolution(int width, int height);
};

}  // namespace engine
