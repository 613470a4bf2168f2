/*
 * Checks the animation state machine in fixed time steps, first on the bare runtime and then
 * through the Animator component in a scene. The runtime tests share one controller loaded from
 * the game data, so their step counts depend on the fade and state lengths in that table. Another
 * test feeds broken tables to the loader and looks for the matching error text.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorRuntime.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "support/SceneFixture.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Loaded once and kept, so repeated calls return the same pointer; the controller swap test relies
// on that.
std::shared_ptr<const AnimatorController> Character() {
    static auto c = AnimatorController::Load(std::string(GAME_DATA_DIR) + "/anim/character.json");
    return c;
}

const int RunHash = AnimatorRuntime::StringToHash("Run");
const int Shoot = AnimatorRuntime::StringToHash("Shoot");
const int Reloading = AnimatorRuntime::StringToHash("Reloading");
const int Melee = AnimatorRuntime::StringToHash("Melee");
const int AimAngle = AnimatorRuntime::StringToHash("AimAngle");

// Drives a runtime without a scene. Events pile up in one list across calls to Steps, so a test
// that counts a single stretch has to clear the list first.
struct Runner {
    AnimatorRuntime rt;
    std::vector<AnimationEvent> events;
    explicit Runner(std::shared_ptr<const AnimatorController> c) { rt.SetController(std::move(c)); }
    void Steps(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) rt.Update(dt, events);
    }
    int Count(const std::string& name) const {
        return int(std::count_if(events.begin(), events.end(), [&](const AnimationEvent& e) { return e.name == name; }));
    }
};

}  // namespace

TEST(AnimatorRuntimeTest, BoolParametersDriveTransitionsWithCrossFade) {
    ASSERT_TRUE(Character());
    Runner r(Character());
    EXPECT_TRUE(r.rt.CurrentState(0).IsName("Idle"));
    r.rt.SetBool(RunHash, true);
    r.Steps(1);
    EXPECT_TRUE(r.rt.IsInTransition(0));
    EXPECT_TRUE(r.rt.NextState(0).IsName("Run"));
    // With the step above this makes 0.12 s, just past the end of the fade.
    r.Steps(5);  // 0.1 s fade
    EXPECT_FALSE(r.rt.IsInTransition(0));
    EXPECT_TRUE(r.rt.CurrentState(0).IsName("Run"));
    // The new state's time must already have moved on when the fade ends, not start from zero
    // there.
    EXPECT_GT(r.rt.CurrentState(0).normalizedTime, 0.1f);
    r.rt.SetBool(RunHash, false);
    r.Steps(10);
    EXPECT_TRUE(r.rt.CurrentState(0).IsName("Idle"));
}

TEST(AnimatorRuntimeTest, TriggerIsConsumedAndExitTimeReturns) {
    Runner r(Character());
    r.rt.SetTrigger(Shoot);
    r.Steps(1);
    EXPECT_TRUE(r.rt.CurrentState(2).IsName("Shoot"));  // no fade
    // Taking the transition resets the trigger, so one SetTrigger starts one shot.
    EXPECT_FALSE(r.rt.GetBool(Shoot));
    // Ten steps are 0.2 s, longer than the shot, so the exit time has passed without any parameter
    // being set.
    r.Steps(10);  // 0.15 s shot, then back
    EXPECT_TRUE(r.rt.CurrentState(2).IsName("Empty"));
    // A trigger fired while shooting restarts the shot.
    r.rt.SetTrigger(Shoot);
    // Three steps are 0.06 s, well inside the 0.15 s shot.
    r.Steps(3);
    r.rt.SetTrigger(Shoot);
    r.Steps(1);
    EXPECT_TRUE(r.rt.CurrentState(2).IsName("Shoot"));
    // One step after a restart is about 0.02 / 0.15 = 0.13. Without the restart the time would be
    // near 0.5.
    EXPECT_LT(r.rt.CurrentState(2).normalizedTime, 0.2f);
}

TEST(AnimatorRuntimeTest, EventsFireOncePerCycleAtTheirTimes) {
    Runner r(Character());
    r.rt.SetBool(Reloading, true);
    r.Steps(5);  // fade into Reload over 0.1 s
    ASSERT_TRUE(r.rt.CurrentState(2).IsName("Reload"));
    // Drops whatever the fade produced, so the count covers just the next two seconds.
    r.events.clear();
    r.Steps(100);  // two cycles of one second
    EXPECT_EQ(r.Count("ReloadMoment"), 2);
    // A long step passing several cycles fires each of them.
    r.events.clear();
    // A single update of 3 s crosses the event's time in three cycles, so it has to report three
    // events, not one.
    r.Steps(1, 3.0f);
    EXPECT_EQ(r.Count("ReloadMoment"), 3);

    Runner m(Character());
    m.rt.SetTrigger(Melee);
    m.Steps(14);  // 0.28 s: the strike at half of 0.6 s has not come yet
    EXPECT_EQ(m.Count("MeleeHit"), 0);
    // Sixteen steps make 0.32 s, past the strike at 0.3 s.
    m.Steps(2);
    EXPECT_EQ(m.Count("MeleeHit"), 1);
    // Two more seconds show that the strike isn't repeated once the state has been left.
    m.Steps(100);
    EXPECT_EQ(m.Count("MeleeHit"), 1);
    EXPECT_TRUE(m.rt.CurrentState(0).IsName("Idle"));
}

TEST(AnimatorRuntimeTest, ControllerSwapResetsToDefaults) {
    Runner r(Character());
    r.rt.SetFloat(AimAngle, 30.0f);
    r.rt.SetLayerWeight(1, 0.7f);
    // Setting the controller already in use must keep parameters and weights, so callers may
    // repeat the call.
    r.rt.SetController(Character());  // the same one: nothing changes
    EXPECT_EQ(r.rt.GetFloat(AimAngle), 30.0f);
    // The copy has equal contents but another address, and that is enough to count as a new
    // controller.
    auto other = std::make_shared<AnimatorController>(*Character());
    r.rt.SetController(other);
    EXPECT_EQ(r.rt.GetFloat(AimAngle), 0.0f);
    EXPECT_EQ(r.rt.GetLayerWeight(1), 0.0f);
    EXPECT_TRUE(r.rt.CurrentState(0).IsName("Idle"));
    // With no controller, updating must still work, there are no layers, and asking for a state
    // gives an empty one.
    r.rt.SetController(nullptr);
    r.Steps(2);
    EXPECT_EQ(r.rt.LayerCount(), 0);
    EXPECT_FALSE(r.rt.CurrentState(0).state);
}

// Three wrong calls give three warnings: a float written to a bool, an unknown name and a layer
// index that is out of range. Reading the bool afterwards is valid and adds none.
TEST(AnimatorRuntimeTest, WrongParametersAreWarnedAndIgnored) {
    Log::StartCapture();
    Runner r(Character());
    r.rt.SetFloat(RunHash, 2.0f);  // a bool
    r.rt.SetBool(AnimatorRuntime::StringToHash("Nope"), true);
    r.rt.SetLayerWeight(9, 1.0f);
    EXPECT_FALSE(r.rt.GetBool(RunHash));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);
    Log::StopCapture();
}

TEST(AnimatorControllerTest, MalformedTablesAreRefused) {
    struct Case {
        const char* json;
        const char* fragment;
    };
    // Each table is paired with a piece of the error it must cause. The last one also has empty
    // layers, yet the type error is expected, so parameters have to be checked before layers.
    const Case cases[] = {
        {R"({"layers": []})", "no layers"},
        {R"({"layers": [{"name": "L", "states": []}]})", "no states"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A", "length": 0}]}]})", "length"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
         "unknown states"},
        {R"({"layers": [{"name": "L", "states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "X"}]}]}]})",
         "unknown parameter"},
        {R"({"parameters": [{"name": "X", "type": "bool"}], "layers": [{"name": "L", "states": [{"name": "A"}], "transitions": [{"to": "A"}]}]})",
         "neither"},
        {R"({"parameters": [{"name": "X", "type": "colour"}], "layers": []})", "unknown type"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::FromJson(nlohmann::json::parse(c.json), error), nullptr) << c.json;
        // Matching a fragment proves that the table was refused for the intended reason and not
        // for another flaw.
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " -> " << error;
    }
}

namespace {
// Records event names in order. It is never registered with the animator; being a component on the
// same object is what gets it the events.
struct EventCounter : Component, IAnimationEventReceiver {
    std::vector<std::string> names;
    void OnAnimationEvent(const AnimationEvent& e) override { names.push_back(e.name); }
};
}  // namespace

class AnimatorComponentTest : public SceneFixture {};

TEST_F(AnimatorComponentTest, EventsReachReceiversAndDisabledAnimatorHolds) {
    GameObject* go = scene->CreateGameObject("Hero");
    auto* animator = go->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(Character());
    auto* counter = go->AddComponent<EventCounter>();
    int heard = 0;
    animator->OnAnimationEvent.AddListener([&](const AnimationEvent& e) { heard += e.name == "MeleeHit"; });
    animator->SetTrigger("Melee");
    // 40 frames are 0.8 s, enough for the whole 0.6 s melee state.
    Frames(40, 0.02f);
    EXPECT_EQ(heard, 1);
    // Comparing the full list also shows that no other event arrived.
    EXPECT_EQ(counter->names, std::vector<std::string>{"MeleeHit"});

    animator->SetBool("Run", true);
    animator->SetEnabled(false);
    // A disabled animator keeps the parameter but takes no transition, although 0.4 s would be
    // ample for the fade. Once enabled again, it acts on the stored value.
    Frames(20, 0.02f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->SetEnabled(true);
    Frames(20, 0.02f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
}
