#pragma once
// The ad wrapper and the analytics facade over the local services, on a scratch data folder,
// with a scripted ad service and an in-memory analytics service. Time is stepped by hand.
#include <gtest/gtest.h>

#include "CorvaltAnalytics/AnalyticsManager.h"
#include "CorvaltAnalytics/MetricsComp.h"
#include "ServicesObjects.h"
#include "Veskar/AdsManager.h"
#include "Veskar/MediationComp.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/DevicePrefs.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/UserDataFolder.h"
#include "engine/services/LocalAdMediationService.h"
#include "engine/services/LocalProductAnalyticsService.h"
#include "support/ScratchFolder.h"

class AdsFixture : public ::testing::Test {
public:
    static constexpr const char* RewardedUnit = "rewarded-unit";
    static constexpr const char* BannerUnit = "banner-unit";

    static ServicesSettings TestSettings() {
        ServicesSettings s;
        s.Mediation.SDKKey = "test-sdk-key";
        s.Mediation.RewardedID = RewardedUnit;
        s.Mediation.BannerID = BannerUnit;
        return s;
    }

protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Log::StartCapture();
        engine::UserDataFolder::SetOverride(folder.Path());
        engine::DevicePrefs::SetFileOverride(folder.Path() / "prefs.json");
        engine::NetworkReachability::SetOverride(true);
        engine::DeviceInfo::SetOverride(engine::DeviceInfo{});
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
    }
    void TearDown() override {
        scene.reset();
        engine::LocalAdMediationService::SetUseTestScreenByDefault(false);
        engine::NetworkReachability::SetOverride(std::nullopt);
        engine::DeviceInfo::SetOverride(std::nullopt);
        engine::Application::Reset();
        engine::DevicePrefs::SetFileOverride(std::nullopt);
        engine::UserDataFolder::SetOverride(std::nullopt);
        engine::Log::StopCapture();
        engine::Time::Reset();
    }

    // Builds both objects with the local services put in by hand, so tests can script them.
    void Build(const ServicesSettings& settings = TestSettings()) {
        refs = ServicesObjects::Create(*scene, settings);
        ads = refs.ads;
        analytics = refs.analytics;
        mediation = ads->gameObject().GetComponent<Veskar::MediationComp>();
        auto s = std::make_shared<engine::LocalAdMediationService>(*scene, false);
        service = s.get();
        mediation->SetService(s);
        auto m = std::make_shared<engine::LocalProductAnalyticsService>(std::filesystem::path{}, [] { return std::string("T"); });
        metrics = m.get();
        analytics->gameObject().GetComponent<CorvaltAnalytics::MetricsComp>()->SetService(m);
    }
    // Builds, starts the wrapper and the facade, and lets the first rewarded ad load.
    void BuildAndStart(const ServicesSettings& settings = TestSettings()) {
        Build(settings);
        ads->InitMediation();
        Frames(1);  // the facade subscribes at its first frame; the service reports started
        analytics->Init();
        Frames(1);  // the first rewarded ad and the banner load
        eventsMark = metrics->Records().size();
    }

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) scene->Step(dt);
    }

    // The analytics events recorded since the start, as "name" or filtered by name.
    std::vector<engine::LocalProductAnalyticsService::Record> Events(const std::string& name = "") const {
        std::vector<engine::LocalProductAnalyticsService::Record> out;
        const auto& all = metrics->Records();
        for (size_t i = eventsMark; i < all.size(); ++i)
            if (name.empty() || all[i].name == name) out.push_back(all[i]);
        return out;
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& e : Events()) out.push_back(e.name);
        return out;
    }
    static std::string Text(const engine::LocalProductAnalyticsService::Record& r, const std::string& key) {
        for (auto& [k, v] : r.parameters)
            if (k == key) return engine::ToText(v);
        return "<missing>";
    }

    ScratchFolder folder;
    std::unique_ptr<engine::Scene> scene;
    ServicesObjectsRefs refs;
    Veskar::AdsManager* ads = nullptr;
    Veskar::MediationComp* mediation = nullptr;
    CorvaltAnalytics::AnalyticsManager* analytics = nullptr;
    engine::LocalAdMediationService* service = nullptr;
    engine::LocalProductAnalyticsService* metrics = nullptr;
    size_t eventsMark = 0;
};
