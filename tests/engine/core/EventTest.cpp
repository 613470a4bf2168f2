/*
 * Checks how an event hands a raise to its listeners. Lambdas, object-and-method pairs and
 * component methods are registered, Invoke raises the event, and a vector or counter shows who ran
 * and in what order. The last two tests need a scene, because they depend on component lifetime
 * and on the error log.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Event.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
struct Listener {
    std::vector<int>* out;
    int id;
    // The id fills the hundreds, so listener 2 raised with 5 records 205.
    void On(int v) { out->push_back(id * 100 + v); }
};
}  // namespace

TEST(Event, ListenersRunInOrderOverASnapshot) {
    Event<int> e;
    std::vector<int> out;
    EventToken late;
    e.AddListener([&](int v) { out.push_back(v); });
    EventToken second = e.AddListener([&](int v) {
        out.push_back(v + 1);
        late = e.AddListener([&](int x) { out.push_back(x + 50); });
    });
    e.AddListener([&](int v) {
        out.push_back(v + 2);
        e.RemoveListener(second);  // takes effect from the next raise
    });
    e.Invoke(10);
    // Only the three listeners present when the raise began are called; the one added midway would
    // have pushed 60.
    EXPECT_EQ(out, (std::vector<int>{10, 11, 12}));
    out.clear();
    e.Invoke(10);
    // The second listener is gone, so 11 is missing, and the listener it added now runs last: 10 +
    // 50.
    EXPECT_EQ(out, (std::vector<int>{10, 12, 60}));
}

TEST(Event, RemovalByIdentityTakesOneEqualEntry) {
    Event<int> e;
    std::vector<int> out;
    Listener a{&out, 1}, b{&out, 2};
    e.AddListener(&a, &Listener::On);
    e.AddListener(&b, &Listener::On);
    e.AddListener(&a, &Listener::On);
    // The earlier of the two equal entries goes, which leaves b before a: 205, then 105.
    e.RemoveListener(&a, &Listener::On);
    e.Invoke(5);
    EXPECT_EQ(out, (std::vector<int>{205, 105}));
    e.RemoveListener(EventToken{});  // an empty token does nothing
    Event<> none;
    none.Invoke();  // no listeners: nothing happens
}

namespace {
struct Counter : Component {
    int hits = 0;
    void Hit() { ++hits; }
};
class EventSceneTest : public SceneFixture {};
}  // namespace

TEST_F(EventSceneTest, AListenerOnADestroyedObjectIsSkipped) {
    Event<> e;
    auto* c = scene->CreateGameObject("C")->AddComponent<Counter>();
    e.AddListener(c, &Counter::Hit);
    e.Invoke();
    EXPECT_EQ(c->hits, 1);
    scene->Destroy(&c->gameObject());
    Frames(1);  // freed now; the listener must not touch it
    // c dangles by now, so its hits cannot be read again; the check is that the raise gets
    // through.
    e.Invoke();
    SUCCEED();
}

namespace {
struct Thrower : Component {
    void Fail() { throw std::runtime_error("listener broke"); }
};
}  // namespace

// A listener that throws is logged with its origin; the later listeners and the raiser's own
// code after the raise still run.
TEST_F(EventSceneTest, AThrowingListenerDoesNotCancelTheRest) {
    Event<> e;
    auto* thrower = scene->CreateGameObject("Broken")->AddComponent<Thrower>();
    auto* counter = scene->CreateGameObject("C")->AddComponent<Counter>();
    int lambdaHits = 0;
    // An int carries no message, so this one is logged as "unknown exception".
    e.AddListener([] { throw 7; });
    e.AddListener(thrower, &Thrower::Fail);
    e.AddListener(counter, &Counter::Hit);
    e.AddListener([&] { ++lambdaHits; });
    bool after = false;
    auto raiser = [&] {
        e.Invoke();
        after = true;
    };
    raiser();
    EXPECT_TRUE(after);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(lambdaHits, 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "listener broke"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Broken"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "unknown exception"));
}
