#pragma once
// The interstitial viewer. The game shows no interstitial ads: its show requests hand control
// straight back to their callers.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class Training;

class AdViewer : public engine::Component {
public:
    void Init(Training* training);
    void ActivateAdTrigger();
    // Calls the callback with false before it returns; no ad is shown and no event is sent.
    void ShowInterstitialAd(std::function<void(bool)> callback, const std::string& placement);
    void ShowInterstitialAdWithOffer(const std::string& placement);

    bool IsFirstAdShown() const { return _isFirstAdShown; }

private:
    Training* _training = nullptr;
    std::function<void(bool)> _onAdClosedCallback;
    std::string _lastPlacement;
    bool _isFirstAdShown = false;
};
