/*
 * Answers an interstitial request at once by calling the caller's callback with false, and
 * restarts the shared interstitial cooldown at Init and at the first trigger.
 */
#include "Rewards/AdViewer.h"

#include "Veskar/AdsManager.h"

void AdViewer::Init(Training* training) {
    _training = training;
    Veskar::AdsManager::RestartInterstitialCooldown();
}

void AdViewer::ActivateAdTrigger() {
    // Later triggers leave the cooldown alone, because the flag is set once this test has passed.
    if (!_isFirstAdShown) Veskar::AdsManager::RestartInterstitialCooldown();
    _isFirstAdShown = true;
}

void AdViewer::ShowInterstitialAd(std::function<void(bool)> callback, const std::string& placement) {
    _onAdClosedCallback = std::move(callback);
    _lastPlacement = placement;
    // Copied first: the callback may ask for the next interstitial.
    std::function<void(bool)> closed = _onAdClosedCallback;
    if (closed) closed(false);
}

void AdViewer::ShowInterstitialAdWithOffer(const std::string&) {}
