/*
 * Passes banner show and hide requests to the ads manager, at the bottom centre; without a manager
 * the stored state stays unchanged.
 */
#include "Rewards/BannerAdViewer.h"

#include "Veskar/AdsManager.h"
#include "engine/core/Log.h"

void BannerAdViewer::ShowBanner(bool show) {
    if (!Veskar::AdsManager::Exist()) {
        engine::Log::Info("AdsManager does not exist!");
        return;
    }
    _bBannerIsShown = show;
    Veskar::AdsManager::ToggleBanner(show, engine::BannerPosition::BottomCenter);
}
