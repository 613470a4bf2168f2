/*
 * Flips a flag on a click and asks AdsManager to show or hide the bottom banner to match; without
 * a manager the flag stays unchanged.
 */
#include "Veskar/ShowBannerExample.h"

#include "Veskar/AdsManager.h"
#include "engine/core/Log.h"

namespace Veskar::Example {

void ShowBannerExample::OnButtonClicked() {
    if (!AdsManager::Exist()) {
        engine::Log::Info("AdsManager does not exist!");
        return;
    }
    bBannerIsShown = !bBannerIsShown;
    AdsManager::ToggleBanner(bBannerIsShown, engine::BannerPosition::BottomCenter);
}

}  // namespace Veskar::Example
