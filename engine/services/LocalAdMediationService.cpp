/*
 * Simulates an ad network inside the process: requests change some state and post their events as
 * later jobs, so listeners are not called from inside the request. A rewarded ad passes from
 * LoadRewardedAd through ShowRewardedAd and RunShow to EndShow, with its outcome taken from the
 * script, the test screen or the default. _adOnScreen is true from the moment a show is accepted
 * until its hidden event and refuses a second show meanwhile. Banners keep their state per ad
 * unit, and RefreshBannerView carries it over to the drawn strip.
 */
#include "engine/services/LocalAdMediationService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/TestAdScreenView.h"

namespace engine {

namespace {
bool& DefaultTestScreen() {
    static bool useTestScreen = false;
    return useTestScreen;
}
bool& DefaultScripted() {
    static bool scripted = false;
    return scripted;
}

const char* DisplayErrorMessage(int code) {
    switch (code) {
        case LocalAdMediationService::FullScreenAdAlreadyShowing: return "A full-screen ad is already showing.";
        case LocalAdMediationService::DontKeepActivitiesEnabled: return "The device discards background activities.";
        case LocalAdMediationService::NoAdLoaded: return "No rewarded ad is loaded.";
        default: return "The local ad failed to display.";
    }
}
}  // namespace

// The scripted default is copied here, so changing it later does not affect this instance.
LocalAdMediationService::LocalAdMediationService(Scene& scene, bool useTestScreen)
    : _scene(scene), _useTestScreen(useTestScreen), _scripted(DefaultScripted()) {
    Log::Info("Local ad service: ads are simulated on this device; nothing is requested from or sent to any ad network.");
}

LocalAdMediationService::~LocalAdMediationService() {
    // The hook's function captures this, so it has to be removed before the members go.
    if (_screenHook) _scene.RemoveHook(_screenHook);
    if (GameObject* view = _screenView.Get()) _scene.Destroy(view);
    if (TestBannerView* banner = _bannerView.Get()) _scene.Destroy(&banner->gameObject());
}

void LocalAdMediationService::SetUseTestScreenByDefault(bool useTestScreen) { DefaultTestScreen() = useTestScreen; }
bool LocalAdMediationService::UseTestScreenByDefault() { return DefaultTestScreen(); }
void LocalAdMediationService::SetScriptedByDefault(bool scripted) { DefaultScripted() = scripted; }
bool LocalAdMediationService::ScriptedByDefault() { return DefaultScripted(); }

// Hands over _alive, the token owned by this service, along with the job, because the jobs posted
// here capture this.
void LocalAdMediationService::Post(std::function<void()> fn) { MainThreadQueue::Of(_scene).Post(_alive, std::move(fn)); }

void LocalAdMediationService::SetSdkKey(const std::string& sdkKey) { _hasSdkKey = !sdkKey.empty(); }
void LocalAdMediationService::SetVerboseLogging(bool verbose) { _verbose = verbose; }
void LocalAdMediationService::SetHasUserConsent(bool consent) { _consent = consent; }
void LocalAdMediationService::SetTargetingKeywords(const std::vector<std::string>& keywords) { _keywords = keywords; }

void LocalAdMediationService::Initialize(std::function<void()> onStarted) {
    if (_initializeAsked) {
        Log::Warning("LocalAdMediationService.Initialize: the service was already asked to start.");
        return;
    }
    // Set at once, while _started waits for the posted job, so a second call in the same frame is
    // refused too.
    _initializeAsked = true;
    // The request stays marked as made, so changing the script afterwards and calling again does
    // not start the service.
    if (_script.neverStarts) return;
    Post([this, onStarted = std::move(onStarted)] {
        _started = true;
        if (onStarted) onStarted();
    });
}

void LocalAdMediationService::ShowMediationDebugger() {
    ++_debuggerRequests;
    Log::Info("Local ad service: the mediation debugger has no networks to list; every ad is simulated.");
}

void LocalAdMediationService::LoadRewardedAd(const std::string& adUnitId) {
    ++_loadRequests;
    // A default load succeeds. A scripted one is used up by this request, whichever ad unit it
    // names.
    RewardedLoad load;
    if (!_script.loads.empty()) {
        load = _script.loads.front();
        _script.loads.pop_front();
    }
    if (load.kind == RewardedLoad::Kind::NeverAnswers) return;
    Post([this, adUnitId, load] {
        if (load.kind == RewardedLoad::Kind::Failed) {
            OnRewardedAdLoadFailed.Invoke(adUnitId, MediationErrorRecord{load.errorCode, "No fill from the local ad service.", "", ""});
            return;
        }
        // Set to 1 rather than incremented: two loads of one unit before a show still leave a
        // single ad.
        _loadedAds[adUnitId] = 1;
        OnRewardedAdLoaded.Invoke(adUnitId, MediationAdRecord{adUnitId, "REWARDED", "Local", "", 0.0});
    });
}

void LocalAdMediationService::DropLoadedRewardedAds() {
    for (auto& [id, count] : _loadedAds) {
        if (count <= 0) continue;
        // Cleared right away, so IsRewardedAdReady turns false now although listeners hear of the
        // loss later.
        count = 0;
        Post([this, unit = id] {
            OnRewardedAdLoadFailed.Invoke(unit, MediationErrorRecord{LoadFailedNoFill, "The loaded ad was lost.", "", ""});
        });
    }
}

bool LocalAdMediationService::IsRewardedAdReady(const std::string& adUnitId) const {
    auto it = _loadedAds.find(adUnitId);
    // An ad may load before the service has started, but it is not ready to show until then.
    return _started && it != _loadedAds.end() && it->second > 0;
}

void LocalAdMediationService::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    ++_showRequests;
    MediationAdRecord ad{adUnitId, "REWARDED", "Local", placement, 0.0};
    // Captures by value because the job runs after this call has returned. With anotherAdReady the
    // ad is put back just before the event, so a listener that shows again from its handler finds
    // it.
    auto fail = [this, adUnitId, ad](int code, bool anotherAdReady = false) {
        Post([this, adUnitId, ad, code, anotherAdReady] {
            if (anotherAdReady) _loadedAds[adUnitId] = 1;
            OnRewardedAdDisplayFailed.Invoke(adUnitId, MediationErrorRecord{code, DisplayErrorMessage(code), "Local", ""}, ad);
        });
    };
    // Checked before readiness, so asking during a show reports the -23 code and leaves a loaded
    // ad unspent.
    if (_adOnScreen) {
        fail(FullScreenAdAlreadyShowing);
        return;
    }
    if (!IsRewardedAdReady(adUnitId)) {
        fail(NoAdLoaded);
        return;
    }
    // The ad is spent once the show gets this far, even if the script then makes the display fail.
    _loadedAds[adUnitId] = 0;
    RewardedShow show;
    // A scripted entry wins over the test screen. With neither in play, the default kind,
    // Rewarded, applies.
    if (!_script.shows.empty()) {
        show = _script.shows.front();
        _script.shows.pop_front();
    } else if (_useTestScreen && !_scripted) {
        show.kind = RewardedShow::Kind::TestScreen;
    }
    if (show.kind == RewardedShow::Kind::DisplayFailed) {
        fail(show.errorCode, show.anotherAdReady);
        return;
    }
    // Set before the displayed event is posted, so a second show in the same frame is already
    // refused.
    _adOnScreen = true;
    RunShow(adUnitId, ad, show);
}

// Reports the display first and posts the ending from inside that job, so each step reaches
// listeners in its own job. A Rewarded show takes three: displayed, reward, hidden.
void LocalAdMediationService::RunShow(const std::string& adUnitId, const MediationAdRecord& ad, RewardedShow show) {
    Post([this, adUnitId, ad, show] {
        OnRewardedAdDisplayed.Invoke(adUnitId, ad);
        switch (show.kind) {
            case RewardedShow::Kind::Rewarded: Post([this, adUnitId, ad] { EndShow(adUnitId, ad, true, false); }); break;
            case RewardedShow::Kind::RewardedAfterHidden: Post([this, adUnitId, ad] { EndShow(adUnitId, ad, true, true); }); break;
            case RewardedShow::Kind::ClosedEarly: Post([this, adUnitId, ad] { EndShow(adUnitId, ad, false, false); }); break;
            case RewardedShow::Kind::DisplayFailed: break;  // answered before anything was displayed
            case RewardedShow::Kind::TestScreen: {
                // The screen is shared with its view and may outlive this service, so the callback
                // tests the token before touching a member. A weak pointer is needed, since a
                // shared one would keep the token alive itself.
                std::weak_ptr<int> alive = _alive;
                _screen->Open(ad.Placement, CountdownSeconds, [this, alive, adUnitId, ad](bool rewarded) {
                    if (alive.expired()) return;
                    if (_screenHook) _scene.RemoveHook(_screenHook);
                    // Cleared so that the destructor does not remove the same hook again.
                    _screenHook = {};
                    if (GameObject* view = _screenView.Get()) _scene.Destroy(view);
                    _screenView.Reset();
                    // The buttons' answers come at the next frame, as the service's do.
                    Post([this, adUnitId, ad, rewarded] { EndShow(adUnitId, ad, rewarded, false); });
                });
                // Unscaled time keeps the countdown independent of the game's time scale.
                _screenHook = _scene.AddHook(FramePhase::Update, [this] { _screen->Tick(Time::UnscaledDeltaTime()); });
                _screenView = TestAdScreenView::Build(_scene, _screen);
                break;
            }
        }
    });
}

// Ends a show in one of three orders: reward then hidden, hidden then reward, or hidden alone when
// nothing was earned. In the first, _adOnScreen stays true between the two events. It is cleared
// just before the hidden event, so a listener may start the next show from its handler.
void LocalAdMediationService::EndShow(const std::string& adUnitId, const MediationAdRecord& ad, bool rewarded,
                                      bool rewardAfterHidden) {
    if (rewarded && !rewardAfterHidden) {
        OnRewardedAdReceivedReward.Invoke(adUnitId, ad);
        Post([this, adUnitId, ad] {
            _adOnScreen = false;
            OnRewardedAdHidden.Invoke(adUnitId, ad);
        });
        return;
    }
    _adOnScreen = false;
    OnRewardedAdHidden.Invoke(adUnitId, ad);
    if (rewarded) Post([this, adUnitId, ad] { OnRewardedAdReceivedReward.Invoke(adUnitId, ad); });
}

void LocalAdMediationService::CreateBanner(const std::string& adUnitId, BannerPosition position, glm::vec4 background) {
    // Creating a banner again for the same id replaces its position and background but keeps its
    // loaded and visible flags.
    BannerState& banner = _banners[adUnitId];
    banner.position = position;
    banner.background = background;
    // Read now, so a script changed before the job runs does not alter this banner's outcome.
    bool fails = _script.bannerLoadFails;
    Post([this, adUnitId, fails] {
        if (fails) {
            OnBannerLoadFailed.Invoke(adUnitId, MediationErrorRecord{LoadFailedNoFill, "No banner from the local ad service.", "", ""});
            return;
        }
        _banners[adUnitId].loaded = true;
        RefreshBannerView(adUnitId);
        OnBannerLoaded.Invoke(adUnitId, MediationAdRecord{adUnitId, "BANNER", "Local", "", 0.0});
    });
}

void LocalAdMediationService::ShowBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it == _banners.end()) {
        Log::Warning("LocalAdMediationService.ShowBanner: no banner was created for this ad unit.");
        return;
    }
    // Remembered even while the banner is still loading; the refresh after the load then shows it.
    it->second.visible = true;
    RefreshBannerView(adUnitId);
}

void LocalAdMediationService::HideBanner(const std::string& adUnitId) {
    auto it = _banners.find(adUnitId);
    if (it != _banners.end()) it->second.visible = false;
    RefreshBannerView(adUnitId);
}

void LocalAdMediationService::SetBannerPosition(const std::string& adUnitId, BannerPosition position) {
    auto it = _banners.find(adUnitId);
    if (it != _banners.end()) it->second.position = position;
    RefreshBannerView(adUnitId);
}

// A loaded banner is drawn where and while it is shown; one strip serves the one banner the game has.
void LocalAdMediationService::RefreshBannerView(const std::string& adUnitId) {
    // Without the test screen, banners exist only as state and events.
    if (!_useTestScreen) return;
    auto it = _banners.find(adUnitId);
    if (it == _banners.end() || !it->second.loaded) return;
    // The strip takes its background from the banner that first needs it. While it exists, later
    // refreshes change only its visibility and position.
    if (!_bannerView) _bannerView = TestBannerView::Build(_scene, it->second.background);
    if (TestBannerView* view = _bannerView.Get()) view->Show(it->second.visible, it->second.position);
}

GameObject* LocalAdMediationService::BannerView() const {
    TestBannerView* view = _bannerView.Get();
    return view ? &view->gameObject() : nullptr;
}

void LocalAdMediationService::ReportBannerRevenue(const std::string& adUnitId) {
    // Being created is enough: a banner that is hidden or not yet loaded reports revenue too.
    if (!_banners.count(adUnitId)) return;
    Post([this, adUnitId] { OnBannerRevenuePaid.Invoke(adUnitId, MediationAdRecord{adUnitId, "BANNER", "Local", "", 0.0}); });
}

const LocalAdMediationService::BannerState* LocalAdMediationService::Banner(const std::string& adUnitId) const {
    auto it = _banners.find(adUnitId);
    // Points into the map, whose entries keep their address when others are added and are not
    // erased while the service lives.
    return it == _banners.end() ? nullptr : &it->second;
}

}  // namespace engine
