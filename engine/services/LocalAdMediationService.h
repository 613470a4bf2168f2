#pragma once
// The ad-mediation service of the desktop build: nothing is requested from or sent to any ad
// network. Every answer is posted to the scene's next frame. With the test screen on, a rewarded
// ad is the modal "TEST AD" screen and the player decides its outcome; otherwise (headless runs,
// tests) the outcomes come from a script, and by default every ad loads and is watched.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/services/IAdMediationService.h"
#include "engine/services/TestAdScreen.h"
#include "engine/services/TestBannerView.h"

namespace engine {

class LocalAdMediationService : public IAdMediationService {
public:
    static constexpr int FullScreenAdAlreadyShowing = -23;
    static constexpr int DontKeepActivitiesEnabled = -5602;
    static constexpr int NoAdLoaded = -24;
    static constexpr int LoadFailedNoFill = 204;

    struct RewardedLoad {
        enum class Kind { Loaded, Failed, NeverAnswers };
        Kind kind = Kind::Loaded;
        int errorCode = LoadFailedNoFill;
    };
    struct RewardedShow {
        enum class Kind {
            Rewarded,             // displayed, reward earned, hidden
            RewardedAfterHidden,  // displayed, hidden, then reward earned
            ClosedEarly,          // displayed, hidden
            DisplayFailed,        // display failed with errorCode
            TestScreen,           // the player decides on the "TEST AD" screen
        };
        Kind kind = Kind::Rewarded;
        int errorCode = 0;
        // With a display failure: another ad is already loaded when the failure is reported.
        bool anotherAdReady = false;
    };
    struct Script {
        bool neverStarts = false;
        std::deque<RewardedLoad> loads;  // one per load request; when empty, loads succeed
        std::deque<RewardedShow> shows;  // one per show; when empty, the default below
        bool bannerLoadFails = false;
    };

    // With useTestScreen, shows that the script does not decide open the "TEST AD" screen.
    LocalAdMediationService(Scene& scene, bool useTestScreen);
    ~LocalAdMediationService() override;

    // The screen view (window builds) and the desktop default set this.
    static void SetUseTestScreenByDefault(bool useTestScreen);
    static bool UseTestScreenByDefault();
    // A run driven by a script (headless, or a window following an automation script) has every
    // show the script does not decide rewarded at once, test screen or not; services made after
    // this take it. The banner strip is still drawn where the test screen is used.
    static void SetScriptedByDefault(bool scripted);
    static bool ScriptedByDefault();

    void SetSdkKey(const std::string& sdkKey) override;
    void SetVerboseLogging(bool verbose) override;
    void Initialize(std::function<void()> onStarted) override;
    void SetHasUserConsent(bool consent) override;
    void SetTargetingKeywords(const std::vector<std::string>& keywords) override;
    void ShowMediationDebugger() override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position, glm::vec4 background) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void SetBannerPosition(const std::string& adUnitId, BannerPosition position) override;

    // Reports revenue for a created banner at the next frame.
    void ReportBannerRevenue(const std::string& adUnitId);

    Script& GetScript() { return _script; }
    // Loses every loaded rewarded ad as a failed load would (its listeners hear the failure at
    // the next frame), so a show finds none until the next load.
    void DropLoadedRewardedAds();
    TestAdScreen& Screen() { return *_screen; }
    const TestAdScreen& Screen() const { return *_screen; }
    // The drawn screen while open, else null.
    GameObject* ScreenView() const { return _screenView.Get(); }
    // The drawn banner strip (with the test screen on), else null.
    GameObject* BannerView() const;
    float CountdownSeconds = TestAdScreen::DefaultCountdownSeconds;

    struct BannerState {
        bool loaded = false;
        bool visible = false;
        BannerPosition position = BannerPosition::BottomCenter;
        glm::vec4 background{0.0f};
    };
    bool Started() const { return _started; }
    bool HasSdkKey() const { return _hasSdkKey; }
    bool Verbose() const { return _verbose; }
    bool HasUserConsent() const { return _consent; }
    const std::vector<std::string>& Keywords() const { return _keywords; }
    int LoadRequests() const { return _loadRequests; }
    int ShowRequests() const { return _showRequests; }
    int DebuggerRequests() const { return _debuggerRequests; }
    bool AdOnScreen() const { return _adOnScreen; }
    // Null when no banner was created for the id.
    const BannerState* Banner(const std::string& adUnitId) const;

private:
    void Post(std::function<void()> fn);
    void RunShow(const std::string& adUnitId, const MediationAdRecord& ad, RewardedShow show);
    void RefreshBannerView(const std::string& adUnitId);
    void EndShow(const std::string& adUnitId, const MediationAdRecord& ad, bool rewarded, bool rewardAfterHidden);

    Scene& _scene;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _useTestScreen;
    bool _scripted;
    Script _script;
    std::shared_ptr<TestAdScreen> _screen = std::make_shared<TestAdScreen>();
    HookId _screenHook;
    Handle<GameObject> _screenView;
    Handle<TestBannerView> _bannerView;
    bool _started = false;
    bool _initializeAsked = false;
    bool _hasSdkKey = false;
    bool _verbose = false;
    bool _consent = false;
    std::vector<std::string> _keywords;
    std::map<std::string, int> _loadedAds;
    std::map<std::string, BannerState> _banners;
    int _loadRequests = 0;
    int _showRequests = 0;
    int _debuggerRequests = 0;
    bool _adOnScreen = false;
};

}  // namespace engine
