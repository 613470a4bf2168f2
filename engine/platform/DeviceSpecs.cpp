/*
 * Reports memory, processors and screen size, or the override when one is set. The override and
 * screen size are statics of its own, separate from those of DeviceInfo, so setting one does not
 * affect the other.
 */
#include "engine/platform/DeviceSpecs.h"

#include <unistd.h>

#include <thread>

namespace engine {

namespace {
std::optional<DeviceSpecs>& Override() {
    static std::optional<DeviceSpecs> specs;
    return specs;
}
int& ScreenWidth() {
    static int w = 0;
    return w;
}
int& ScreenHeight() {
    static int h = 0;
    return h;
}
}  // namespace

DeviceSpecs DeviceSpecs::Current() {
    if (Override()) return *Override();
    DeviceSpecs s;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // Multiplies in long long, so the byte count does not overflow where long has 32 bits.
    if (pages > 0 && pageSize > 0) s.systemMemoryMB = int((long long)pages * pageSize / (1024 * 1024));
    s.processorCount = int(std::thread::hardware_concurrency());
    s.screenWidth = ScreenWidth();
    s.screenHeight = ScreenHeight();
    return s;
}

void DeviceSpecs::SetOverride(std::optional<DeviceSpecs> specs) { Override() = specs; }

void DeviceSpecs::SetScreenResolution(int width, int height) {
    // Negative sizes become 0, the same as never reported.
    ScreenWidth() = width < 0 ? 0 : width;
    ScreenHeight() = height < 0 ? 0 : height;
}

}  // namespace engine
