/*
 * Builds a fresh snapshot on each call from the system and the last reported screen size, unless
 * an override replaces it whole. The handheld flag and graphics memory keep their defaults without
 * one.
 */
#include "engine/platform/DeviceInfo.h"

#include <unistd.h>

#include <thread>

namespace engine {

namespace {
std::optional<DeviceInfo>& Override() {
    static std::optional<DeviceInfo> info;
    return info;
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

DeviceInfo DeviceInfo::Current() {
    if (Override()) return *Override();
    DeviceInfo s;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // 4194304 pages of 4096 bytes give 16384. A failed query returns -1 and leaves the field at 0.
    if (pages > 0 && pageSize > 0) s.systemMemoryMB = int((long long)pages * pageSize / (1024 * 1024));
    s.processorCount = int(std::thread::hardware_concurrency());
    s.screenWidth = ScreenWidth();
    s.screenHeight = ScreenHeight();
    return s;
}

void DeviceInfo::SetOverride(std::optional<DeviceInfo> info) { Override() = info; }

void DeviceInfo::SetScreenResolution(int width, int height) {
    ScreenWidth() = width < 0 ? 0 : width;
    ScreenHeight() = height < 0 ? 0 : height;
}

}  // namespace engine
