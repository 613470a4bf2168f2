#pragma once
// The automation driver's "ad" command: the outcome of the next rewarded ad on the local ad
// service, one of "rewarded", "closed", "failed" or "notloaded".
#include <string>

#include "engine/core/Scene.h"

// Empty when scripted, else why not.
std::string ScriptNextRewardedAd(engine::Scene& scene, const std::string& outcome);
