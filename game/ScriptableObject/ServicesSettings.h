#pragma once
// The settings of the ad and analytics services, read from data/services.json: the ad service
// record, the ad wrapper's switches, the connectivity probe's address and the analytics
// switches. Keys and ids come only from the file and are never logged.
#include <filesystem>
#include <string>

#include "Veskar/MediationSettings.h"

struct ServicesSettings {
    static constexpr const char* FileName = "services.json";

    Veskar::MediationSettings Mediation;
    bool bUseTermsAndATT = false;
    bool bShowDebug = false;
    int CooldownBetweenInterstitials = 30;
    std::string ConnectivityProbeUrl;
    bool bUseAutoInit = false;
    bool bSubscribeOnStart = true;
    bool bLogEventsOnDevice = false;

    // A missing or unreadable file gives the defaults (no key: the local ad service); a field of
    // the wrong type keeps its default. Both are logged.
    static ServicesSettings Load(const std::filesystem::path& file);
    static ServicesSettings Parse(const std::string& text);
};
