/*
 * Builds the service settings from JSON, starting from the defaults and replacing the fields whose
 * values pass a type check and, for numbers, a range check. Load reads the file and passes its
 * content on to Parse, which takes each section in turn and calls the Read overload that matches
 * the destination field's type. Missing keys and sections are silent; wrong ones are logged by
 * name, without the value, and leave the default in place.
 */
#include "ScriptableObject/ServicesSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace {
using nlohmann::json;

// The type of out selects the overload, so changing a field's type in the struct also changes
// which JSON values are accepted for it. A JSON null counts as present and gets the warning.
void Read(const json& section, const char* sectionName, const char* key, bool& out) {
    if (!section.contains(key)) return;
    if (section[key].is_boolean()) out = section[key].get<bool>();
    else engine::Log::Warning("ServicesSettings: {0}.{1} is not true or false; the default stays.", sectionName, key);
}

void Read(const json& section, const char* sectionName, const char* key, std::string& out) {
    if (!section.contains(key)) return;
    if (section[key].is_string()) out = section[key].get<std::string>();
    else engine::Log::Warning("ServicesSettings: {0}.{1} is not a text; the default stays.", sectionName, key);
}

void Read(const json& section, const char* sectionName, const char* key, int& out) {
    if (!section.contains(key)) return;
    const json& v = section[key];
    // The range is tested in 64 bits before narrowing: 4294967326 is refused here, whereas cast to
    // a 32-bit int first it would pass as 30. A value written as 30.0 is refused too, since JSON
    // floats are not integers to this test.
    if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 86400) out = int(v.get<long long>());
    else engine::Log::Warning("ServicesSettings: {0}.{1} is not a whole number of seconds from 0 to 86400; the default stays.",
                              sectionName, key);
}

void Read(const json& section, const char* sectionName, const char* key, glm::vec4& out) {
    if (!section.contains(key)) return;
    const json& v = section[key];
    bool ok = v.is_array() && v.size() == 4;
    // The loop condition tests ok first, so a value that is not an array of four is never indexed.
    // With [0, 0, 0, 1.5] the check fails at i = 3 and out is left untouched, as it is assigned
    // after all four pass.
    for (size_t i = 0; ok && i < 4; ++i) ok = v[i].is_number() && v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0;
    if (!ok) {
        engine::Log::Warning("ServicesSettings: {0}.{1} is not four numbers from 0 to 1; the default stays.", sectionName, key);
        return;
    }
    out = glm::vec4(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>());
}

// The result refers either into doc or to the static empty object, so doc must stay alive while it
// is used. The empty object makes every later contains test false, which keeps the whole section
// at its defaults.
const json& Section(const json& doc, const char* name) {
    static const json empty = json::object();
    if (!doc.contains(name)) return empty;
    if (!doc[name].is_object()) {
        engine::Log::Warning("ServicesSettings: {0} is not a group of settings; its defaults stay.", name);
        return empty;
    }
    return doc[name];
}
}  // namespace

ServicesSettings ServicesSettings::Parse(const std::string& text) {
    ServicesSettings s;
    // With exceptions turned off, malformed text yields a discarded value, which the next test
    // catches together with valid JSON that is not an object, such as an array.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("ServicesSettings.Parse: the settings are not a JSON object; the defaults are used.");
        return s;
    }
    const json& m = Section(doc, "MediationSettings");
    const char* ms = "MediationSettings";
    Read(m, ms, "bUseRewardeds", s.Mediation.bUseRewardeds);
    Read(m, ms, "bUseInters", s.Mediation.bUseInters);
    Read(m, ms, "bUseBanners", s.Mediation.bUseBanners);
    Read(m, ms, "bShowMediationDebugger", s.Mediation.bShowMediationDebugger);
    Read(m, ms, "SDKKey", s.Mediation.SDKKey);
    Read(m, ms, "BannerID", s.Mediation.BannerID);
    Read(m, ms, "InterstitialID", s.Mediation.InterstitialID);
    Read(m, ms, "RewardedID", s.Mediation.RewardedID);
    Read(m, ms, "BannerID_IOS", s.Mediation.BannerID_IOS);
    Read(m, ms, "InterstitialID_IOS", s.Mediation.InterstitialID_IOS);
    Read(m, ms, "RewardedID_IOS", s.Mediation.RewardedID_IOS);
    Read(m, ms, "BannerBackground", s.Mediation.BannerBackground);

    const json& a = Section(doc, "AdsManager");
    Read(a, "AdsManager", "bUseTermsAndATT", s.bUseTermsAndATT);
    Read(a, "AdsManager", "bShowDebug", s.bShowDebug);
    Read(a, "AdsManager", "CooldownBetweenInterstitials", s.CooldownBetweenInterstitials);
    Read(a, "AdsManager", "ConnectivityProbeUrl", s.ConnectivityProbeUrl);

    const json& an = Section(doc, "Analytics");
    Read(an, "Analytics", "bUseAutoInit", s.bUseAutoInit);
    Read(an, "Analytics", "bSubscribeOnStart", s.bSubscribeOnStart);
    Read(an, "Analytics", "bLogEventsOnDevice", s.bLogEventsOnDevice);
    return s;
}

ServicesSettings ServicesSettings::Load(const std::filesystem::path& file) {
    std::string error;
    std::optional<nlohmann::json> doc = engine::JsonReader::ReadFile(file, error);
    if (!doc) {
        engine::Log::Warning("ServicesSettings.Load: {0} The defaults are used.", error);
        return ServicesSettings{};
    }
    // Written back to text so that file content goes through the same checks as text given to
    // Parse directly.
    return Parse(doc->dump());
}
