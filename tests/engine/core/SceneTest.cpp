/*
 * Runs small object trees through a scene and checks when component callbacks fire, when objects
 * are freed, how poses and lookups behave, and how injection and services reach their users.
 * Recorder components append "tag:callback" strings to a list that the fixture owns and g_calls
 * points to, so a test steps frames with Frames(n) and compares that list with the expected order.
 * Tests that look at one later phase clear the list first. The remaining tests skip the log and
 * read objects, handles or counters directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Injector.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Components are built by the scene with just a tag, so the log reaches them through this pointer.
// It is null outside SetUp and TearDown, and Log then drops the entry.
std::vector<std::string>* g_calls = nullptr;

struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t = "") : tag(std::move(t)) {}
    void Log(const char* what) {
        if (g_calls) g_calls->push_back(tag + ":" + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

// The count goes up before the throw, so it shows how often Update was entered even though no call
// returns normally.
struct Thrower : Component {
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

class SceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_calls = &calls;
    }
    // The base class goes first so that callbacks fired while it shuts down can still write to
    // calls, which lives until the fixture is destroyed.
    void TearDown() override {
        SceneFixture::TearDown();
        g_calls = nullptr;
    }
    std::vector<std::string> calls;
};
}  // namespace

TEST_F(SceneTest, ComponentsUnderAnInactiveParentWaitUntilItBecomesActive) {
    GameObject* root = scene->CreateGameObject("Root");
    root->SetActive(false);
    GameObject* child = scene->CreateGameObject("Child", &root->transform());
    child->AddComponent<Recorder>("c");
    Frames(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    root->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update"}));

    calls.clear();
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));  // Awake runs once only
}

// The builder adds a1, then b on the child, then a2, yet the log reads a1, a2, b. Waking therefore
// cannot happen inside AddComponent during a build: it comes once the tree is complete, taking a
// parent's components in the order added before going down to its child.
TEST_F(SceneTest, TemplatesComeAliveOnlyOnceBuiltDepthFirstInOrder) {
    Scene::RegisterTemplate("Pair", [](Scene& s, Transform* parent) {
        GameObject* a = s.CreateGameObject("A", parent);
        a->AddComponent<Recorder>("a1");
        GameObject* b = s.CreateGameObject("B", &a->transform());
        b->AddComponent<Recorder>("b");
        a->AddComponent<Recorder>("a2");
        return a;
    });
    GameObject* a = scene->Instantiate("Pair");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1:Awake", "a1:OnEnable", "a2:Awake", "a2:OnEnable", "b:Awake",
                                               "b:OnEnable"}));
    EXPECT_EQ(scene->Find("A/B"), &a->transform().GetChild(0)->gameObject());
    EXPECT_EQ(scene->Instantiate("Missing"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Missing"));
}

TEST_F(SceneTest, DestroyIsDeferredButHandlesEmptyAtOnce) {
    GameObject* go = scene->CreateGameObject("Doomed");
    auto* r = go->AddComponent<Recorder>("d");
    GameObject* child = scene->CreateGameObject("Kid", &go->transform());
    Handle<GameObject> hgo(go), hchild(child);
    Handle<Recorder> hr(r);
    // This frame gets Start and Update out of the way, so the list checked below holds the
    // teardown calls alone.
    Frames(1);
    calls.clear();

    scene->Destroy(go);
    EXPECT_FALSE(hgo);
    EXPECT_FALSE(hchild);
    EXPECT_FALSE(hr);
    EXPECT_EQ(calls, (std::vector<std::string>{"d:OnDisable", "d:OnDestroy"}));
    EXPECT_EQ(scene->Find("Doomed"), nullptr);
    EXPECT_EQ(scene->ObjectCount(), 2u);  // freed at the end of the frame
    calls.clear();
    Frames(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(scene->ObjectCount(), 0u);
    scene->Destroy(go == nullptr ? nullptr : hgo.Get());  // destroying a gone object is harmless
}

TEST_F(SceneTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    GameObject* go = scene->CreateGameObject("Bad");
    auto* t = go->AddComponent<Thrower>();
    scene->CreateGameObject("Good")->AddComponent<Recorder>("g");
    Frames(2);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "g:Update"), 2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Thrower.Update"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "boom"));
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
    GameObject* a = scene->CreateGameObject("A");
    GameObject* b = scene->CreateGameObject("B");
    a->transform().SetPosition({1, 2, 3});
    a->transform().SetRotation(EulerToQuat({0, 90, 0}));
    a->transform().SetLocalScale({2, 2, 2});
    // b lies (4, -2, -3) away from a, which is turned and scaled by two, so keeping its world
    // position at (5, 0, 0) takes a different local position. The tolerance covers the rounding of
    // going to local space and back.
    b->transform().SetPosition({5, 0, 0});
    b->transform().SetParent(&a->transform());
    glm::vec3 p = b->transform().Position();
    EXPECT_NEAR(p.x, 5, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_TRUE(b->transform().IsChildOf(a->transform()));
    EXPECT_FALSE(a->transform().IsChildOf(b->transform()));
    a->transform().SetParent(&b->transform());  // a cycle is refused
    EXPECT_EQ(a->transform().Parent(), nullptr);
    b->transform().SetParent(nullptr, false);
    EXPECT_NEAR(b->transform().Position().x, b->transform().LocalPosition().x, 1e-6);

    glm::vec3 f = LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
}

TEST_F(SceneTest, ComponentAddedToAnActiveObjectWakesAtOnceAndDisablingSkipsUpdate) {
    GameObject* go = scene->CreateGameObject("Live");
    auto* r = go->AddComponent<Recorder>("r");
    EXPECT_EQ(calls, (std::vector<std::string>{"r:Awake", "r:OnEnable"}));
    // Disabling comes before the first frame, so neither Start nor Update has run and OnDisable
    // stays the last entry after the frame.
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(calls.back(), "r:OnDisable");
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(calls.back(), "r:Update");
}

TEST_F(SceneTest, AComponentShownAndHiddenBeforeAnyFrameWaitsOnceToStart) {
    // A pooled effect can be shown and hidden many times between two frames.
    GameObject* go = scene->CreateGameObject("Effect");
    go->AddComponent<Recorder>("e");
    go->SetActive(false);
    // With the first enable on AddComponent this makes 101 enables before a frame runs. An entry
    // queued per enable would give a count of 101 below instead of 1.
    for (int i = 0; i < 100; ++i) {
        go->SetActive(true);
        go->SetActive(false);
    }
    Frames(1);
    EXPECT_EQ(scene->PendingStartCount(), 1u);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "e:Start"), 1);
    EXPECT_EQ(scene->PendingStartCount(), 0u);
}

TEST_F(SceneTest, PooledComponentsWaitingFramesToStartKeepTheirTurnAndLeaveWhenDestroyed) {
    // Hidden pooled objects wait frame after frame; shown again they start in the order they
    // were first enabled, ahead of components enabled after them.
    GameObject* older = scene->CreateGameObject("Older");
    older->AddComponent<Recorder>("older");
    older->SetActive(false);
    GameObject* doomed = scene->CreateGameObject("Doomed");
    doomed->AddComponent<Recorder>("doomed");
    doomed->SetActive(false);
    Frames(5);
    EXPECT_EQ(scene->PendingStartCount(), 2u);
    scene->Destroy(doomed);
    Frames(1);
    EXPECT_EQ(scene->PendingStartCount(), 1u);

    GameObject* newer = scene->CreateGameObject("Newer");
    newer->AddComponent<Recorder>("newer");
    // newer starts in this frame while older is still hidden, so a waiting entry does not block
    // those behind it.
    Frames(1);
    older->SetActive(true);
    GameObject* newest = scene->CreateGameObject("Newest");
    newest->AddComponent<Recorder>("newest");
    Frames(1);
    std::vector<std::string> starts;
    // ":Start" is six characters long; the size test comes first so that c.size() - 6 cannot wrap
    // below zero.
    for (const auto& c : calls)
        if (c.size() > 6 && c.compare(c.size() - 6, 6, ":Start") == 0) starts.push_back(c);
    EXPECT_EQ(starts, (std::vector<std::string>{"newer:Start", "older:Start", "newest:Start"}));
    EXPECT_EQ(scene->PendingStartCount(), 0u);
}

namespace {
struct Bank {};
struct IControls {
    virtual ~IControls() = default;
};
struct Pad : IControls {};
struct Client : Component {
    Bank* bank = nullptr;
    IControls* controls = nullptr;
    void Construct(Bank* b, IControls* c) {
        bank = b;
        controls = c;
    }
    // Passing the method lets the injector pick arguments by parameter type: Bank* gets what was
    // bound as Bank, and IControls* gets the Pad bound under its interface.
    void InjectDependencies(Injector& i) override { i.Call(this, &Client::Construct); }
};
}  // namespace

TEST_F(SceneTest, InjectorReachesInactiveComponentsBeforeActivation) {
    Bank bank;
    Pad pad;
    Injector injector;
    injector.Bind<Bank>(&bank);
    injector.Bind<IControls>(&pad);
    GameObject* root = scene->CreateGameObject("Root");
    root->SetActive(false);
    GameObject* child = scene->CreateGameObject("C", &root->transform());
    child->SetActive(false);
    auto* client = child->AddComponent<Client>();
    // Both the root and the child are inactive and nothing has woken, so the injector has to walk
    // the tree regardless of active state.
    injector.InjectInto(*root);
    EXPECT_EQ(client->bank, &bank);
    EXPECT_EQ(client->controls, static_cast<IControls*>(&pad));
}

namespace {
struct ChildProbe : Component {
    bool childActiveDuringAwake = false;
    void Awake() override {
        childActiveDuringAwake = transform().GetChild(0) && transform().GetChild(0)->gameObject().ActiveInHierarchy();
    }
};
}  // namespace

TEST_F(SceneTest, AParentsAwakeSeesItsChildrenActive) {
    GameObject* root = scene->CreateGameObject("Root");
    root->SetActive(false);
    auto* probe = root->AddComponent<ChildProbe>();
    scene->CreateGameObject("Kid", &root->transform());
    // The root is switched on after the child is attached; the child must already count as active
    // when the root's Awake runs.
    root->SetActive(true);
    EXPECT_TRUE(probe->childActiveDuringAwake);
}

namespace {
// Lookups by interface, by base and by exact class over many component classes (more than the
// lookup's per-class memory holds, so they also meet in it), with interfaces at nonzero offsets.
struct Ping {
    virtual ~Ping() = default;
    virtual int PingValue() const = 0;
};
struct Pong {
    virtual ~Pong() = default;
    int pong = 7;
};
struct BaseKind : Component {};
// Ping is the second base, so a Ping pointer differs from the component's own address and a lookup
// has to adjust it as dynamic_cast does.
template <int N>
struct Kind : BaseKind, Ping {
    int PingValue() const override { return N; }
};
// Pong stands between Component and Ping, which shifts Ping further in than in Kind; the base of
// 1000 keeps the two value ranges apart.
template <int N>
struct PongKind : Component, Pong, Ping {
    int PingValue() const override { return 1000 + N; }
};
struct Plain : Component {};

// The two folds run one after the other, so with forty kinds components 0 to 39 are Kind and 40 to
// 79 are PongKind. The index checks in the test depend on that order.
template <int... N>
void AddKinds(GameObject& go, std::integer_sequence<int, N...>) {
    (go.AddComponent<Kind<N>>(), ...);
    (go.AddComponent<PongKind<N>>(), ...);
}
}  // namespace

TEST_F(SceneTest, ComponentLookupsAnswerAsCastsOverManyClasses) {
    constexpr int Kinds = 40;
    std::vector<GameObject*> objects;
    for (int i = 0; i < Kinds; ++i) {
        GameObject* go = scene->CreateGameObject("go" + std::to_string(i));
        go->AddComponent<Plain>();
        objects.push_back(go);
    }
    GameObject* all = scene->CreateGameObject("all");
    AddKinds(*all, std::make_integer_sequence<int, Kinds>{});
    // Later rounds repeat the same questions once the lookup has seen the classes, so remembered
    // answers, misses included, are compared as well as fresh ones.
    for (int round = 0; round < 3; ++round) {
        std::vector<Ping*> pings = all->GetComponents<Ping>();
        ASSERT_EQ(pings.size(), size_t(2 * Kinds));
        for (int i = 0; i < Kinds; ++i) {
            EXPECT_EQ(pings[size_t(i)]->PingValue(), i);
            EXPECT_EQ(pings[size_t(Kinds + i)]->PingValue(), 1000 + i);
        }
        std::vector<Pong*> pongs = all->GetComponents<Pong>();
        ASSERT_EQ(pongs.size(), size_t(Kinds));
        for (Pong* p : pongs) EXPECT_EQ(p->pong, 7);
        EXPECT_EQ(all->GetComponents<BaseKind>().size(), size_t(Kinds));
        EXPECT_EQ(all->GetComponent<Ping>(), dynamic_cast<Ping*>(all->Components()[0].get()));
        // Components()[40] is PongKind<0>, the first component with a Pong, since the forty Kind
        // classes before it have none.
        EXPECT_EQ(all->GetComponent<Pong>(), dynamic_cast<Pong*>(all->Components()[size_t(Kinds)].get()));
        EXPECT_EQ(all->GetComponent<Plain>(), nullptr);
        for (GameObject* go : objects) {
            EXPECT_EQ(go->GetComponent<Ping>(), nullptr);
            EXPECT_NE(go->GetComponent<Plain>(), nullptr);
            EXPECT_EQ(go->GetComponent<Component>(), go->Components()[0].get());
        }
    }
}

namespace {
struct CountService : SceneService {
    explicit CountService(int v) : value(v) {}
    int value;
};
struct OtherService : SceneService {};
}  // namespace

TEST_F(SceneTest, ServicesAreKeptPerSceneAndPerClassAndASecondOneReplacesTheFirst) {
    Scene other;
    EXPECT_EQ(scene->GetService<CountService>(), nullptr);
    CountService* mine = scene->SetService(std::make_unique<CountService>(1));
    EXPECT_EQ(scene->GetService<CountService>(), mine);
    EXPECT_EQ(scene->GetService<OtherService>(), nullptr);
    EXPECT_EQ(other.GetService<CountService>(), nullptr);
    OtherService* theirs = other.SetService(std::make_unique<OtherService>());
    EXPECT_EQ(other.GetService<OtherService>(), theirs);
    EXPECT_EQ(scene->GetService<OtherService>(), nullptr);
    // It has the same class as the first service, so it takes its slot. mine is not touched after
    // this, since the scene owned what it points to.
    scene->SetService(std::make_unique<CountService>(2));
    ASSERT_NE(scene->GetService<CountService>(), nullptr);
    EXPECT_EQ(scene->GetService<CountService>()->value, 2);
}
