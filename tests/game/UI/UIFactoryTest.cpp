/*
 * Tests how UIFactory shows popups one at a time: which one holds the slot, which ones wait
 * inactive, and what a close brings up next. Small test templates replace the real screens, and
 * their popups write their names to a shared list when activated, so a test can check the order. A
 * close raises an event that the factory handles at once, so the next popup can be checked without
 * running a frame.
 */
#include <gtest/gtest.h>

#include "UI/UIFactory.h"
#include "engine/core/Scene.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Popups are made inside templates and get no reference to the fixture, so they reach its list
// through this pointer. While it is null, activations go unrecorded.
std::vector<std::string>* g_activated = nullptr;

// A minimal popup that records its activation and can close itself from within Activate, the case
// where the factory is still in the middle of showing it.
struct TestPopup : Component, IPopup {
    Event<> closed;
    bool closeOnActivate = false;
    Event<>& OnClose() override { return closed; }
    void Activate() override {
        if (g_activated) g_activated->push_back(gameObject().Name());
        if (closeOnActivate) DestroyPopup();
    }
    void DestroyPopup() override {
        // The event goes first, so handlers run while the object still exists; Destroy then marks
        // it for removal.
        closed.Invoke();
        GetScene().Destroy(&gameObject());
    }
};

class UIFactoryTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        g_activated = &activated;
        for (const char* name : {"Test/Victory", "Test/GameOver", "Test/Settings"})
            Scene::RegisterTemplate(name, [name](Scene& s, Transform* parent) {
                // Cutting off the five characters of "Test/" makes "Test/Victory" an object named
                // "Victory", the name the activation list expects.
                GameObject* o = s.CreateGameObject(std::string(name).substr(5), parent);
                o->AddComponent<TestPopup>();
                return o;
            });
        // Has no IPopup, so the factory creates it but can't track it.
        Scene::RegisterTemplate("Test/Hint", [](Scene& s, Transform* parent) { return s.CreateGameObject("Hint", parent); });
        // Fills the whole list with the hint first, so each index has a template; the three real
        // popups then replace their own entries.
        std::vector<std::string> names(PopupTemplateCount, "Test/Hint");
        names[int(PopupsName::Victory)] = "Test/Victory";
        names[int(PopupsName::GameOver)] = "Test/GameOver";
        names[int(PopupsName::Settings)] = "Test/Settings";
        canvas = scene->CreateGameObject("Canvas");
        factory = scene->CreateGameObject("UIFactory")->AddComponent<UIFactory>();
        factory->SetCanvasParent(&canvas->transform());
        factory->SetPrefabs(std::make_shared<Prefabs>(names));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        // Cleared after the base teardown, so a popup activated during it still finds the list.
        g_activated = nullptr;
    }
    GameObject* Create(PopupsName name, bool immediatelyShow = true, bool ignoreQueue = false) {
        return factory->CreatePopup(name, {}, immediatelyShow, ignoreQueue);
    }
    static void Close(GameObject* popup) { popup->GetComponent<TestPopup>()->DestroyPopup(); }

    std::vector<std::string> activated;
    GameObject* canvas = nullptr;
    UIFactory* factory = nullptr;
};
}  // namespace

TEST_F(UIFactoryTest, PopupsWaitInactiveAndShowOneAfterAnotherInCreationOrder) {
    GameObject* a = Create(PopupsName::Victory);
    GameObject* b = Create(PopupsName::GameOver);
    GameObject* c = Create(PopupsName::Settings);
    EXPECT_EQ(a->transform().Parent(), &canvas->transform());
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    // The shown popup isn't part of the queue, so three created popups count as two.
    EXPECT_EQ(factory->QueuedCount(), 2u);

    Close(a);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
    Close(b);
    EXPECT_TRUE(c->ActiveSelf());
    Close(c);
    EXPECT_FALSE(factory->IsPopupActive());
    EXPECT_EQ(activated, (std::vector<std::string>{"Victory", "GameOver", "Settings"}));
}

// A popup that finds nothing to show and closes while it is being shown must free the slot,
// whether it was shown at once or from the queue.
TEST_F(UIFactoryTest, APopupClosingItselfWhileShownLetsTheNextShow) {
    // The initializer runs before the popup is shown, so the flag is already set when Activate
    // reads it.
    auto closesAtOnce = [](IPopup* p) { static_cast<TestPopup*>(p)->closeOnActivate = true; };
    factory->CreatePopup(PopupsName::Victory, closesAtOnce);
    EXPECT_FALSE(factory->IsPopupActive());
    GameObject* b = Create(PopupsName::GameOver);
    EXPECT_TRUE(b->ActiveSelf());
    factory->CreatePopup(PopupsName::Victory, closesAtOnce);  // waits behind b
    GameObject* d = Create(PopupsName::Settings);
    // One close runs through two popups: the waiting Victory is shown and closes itself at once,
    // which brings up Settings.
    Close(b);
    EXPECT_TRUE(d->ActiveSelf());
    EXPECT_EQ(factory->CurrentPopup(), d->GetComponent<TestPopup>());
    EXPECT_EQ(activated, (std::vector<std::string>{"Victory", "GameOver", "Victory", "Settings"}));
}

TEST_F(UIFactoryTest, IgnoringTheQueueTakesTheSlotAndItsCloseShowsTheNextAtOnce) {
    GameObject* first = Create(PopupsName::Settings);
    GameObject* waiting = Create(PopupsName::Victory);
    // The last argument skips the queue: this popup becomes the current one while the first stays
    // open beneath it.
    GameObject* top = Create(PopupsName::GameOver, true, true);
    EXPECT_TRUE(top->ActiveSelf());
    EXPECT_EQ(factory->CurrentPopup(), top->GetComponent<TestPopup>());

    Close(top);
    EXPECT_TRUE(first->ActiveSelf());   // still open
    EXPECT_TRUE(waiting->ActiveSelf()); // shown although the first is open
    // The slot passes to the head of the queue and not back to the popup that was open before.
    EXPECT_EQ(factory->CurrentPopup(), waiting->GetComponent<TestPopup>());

    // The first popup was not the current one: its close still counts the factory idle.
    Close(first);
    // The waiting popup is still open here, yet the factory reports idle because a close of any
    // tracked popup frees the slot.
    EXPECT_FALSE(factory->IsPopupActive());
    EXPECT_EQ(activated, (std::vector<std::string>{"Settings", "GameOver", "Victory"}));
}

TEST_F(UIFactoryTest, NotShownImmediatelyWaitsEvenWhenNothingIsShown) {
    GameObject* later = Create(PopupsName::Victory, false);
    EXPECT_FALSE(later->ActiveSelf());
    EXPECT_FALSE(factory->IsPopupActive());
    // The slot is free, so this one shows at once, ahead of the popup that was queued earlier.
    GameObject* now = Create(PopupsName::Settings);
    EXPECT_TRUE(now->ActiveSelf());
    Close(now);
    EXPECT_TRUE(later->ActiveSelf());
}

TEST_F(UIFactoryTest, APopupDestroyedWhileQueuedIsSkipped) {
    GameObject* shown = Create(PopupsName::Settings);
    GameObject* doomed = Create(PopupsName::Victory);
    GameObject* next = Create(PopupsName::GameOver);
    scene->Destroy(doomed);
    Frames(1);  // freed, not just marked
    // The queue's head no longer exists, so the factory has to pass over it and show the one
    // behind.
    Close(shown);
    EXPECT_TRUE(next->ActiveSelf());
    EXPECT_EQ(factory->CurrentPopup(), next->GetComponent<TestPopup>());
    EXPECT_EQ(activated, (std::vector<std::string>{"Settings", "GameOver"}));

    // The current popup destroyed without closing: the next close handler finds an empty slot.
    scene->Destroy(next);
    Frames(1);
    // Ignoring the queue shows this popup even though the slot was never released by a close.
    GameObject* again = Create(PopupsName::Victory, true, true);
    Close(again);
    EXPECT_FALSE(factory->IsPopupActive());
}

TEST_F(UIFactoryTest, InitializerRunsAtCreationAndATemplateWithoutPopupIsUntracked) {
    std::vector<std::string> order;
    Create(PopupsName::Settings);
    // Settings holds the slot, so Victory is queued, but its initializer has already run when
    // CreatePopup returns.
    GameObject* queued = factory->CreatePopup(
        PopupsName::Victory, [&](IPopup* p) { order.push_back(dynamic_cast<Component*>(p)->gameObject().Name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"Victory"}));  // filled in while it waits
    EXPECT_FALSE(queued->ActiveSelf());

    // This entry still uses the hint template, so it is active although a popup is showing, and
    // the queue keeps its single entry.
    GameObject* hint = Create(PopupsName::ReleaseToShotTraining);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_EQ(factory->QueuedCount(), 1u);

    Create(PopupsName(16));  // a placeholder of the list is a template without a popup
    Create(PopupsName(99));  // clamped to the last template
    EXPECT_EQ(factory->QueuedCount(), 1u);
}

TEST_F(UIFactoryTest, DelayedPopupsAppearAfterTheDelayAndNeverOnceTheFactoryIsGone) {
    factory->CreatePopupWithDelay(PopupsName::Victory, 0.5f);
    factory->CreatePopupWithDelay(PopupsName::GameOver, 0.0f);  // at once
    // A zero delay creates the popup within the call, so it is there before a frame runs.
    EXPECT_NE(canvas->transform().Find("GameOver"), nullptr);
    // 14 frames of 1/30 make about 0.467 seconds, just short of the 0.5 delay.
    Frames(14, 1.0f / 30.0f);
    EXPECT_EQ(canvas->transform().Find("Victory"), nullptr);
    Frames(1, 1.0f / 30.0f);  // 15 x 1/30 reaches 0.5 within the timer tolerance
    EXPECT_NE(canvas->transform().Find("Victory"), nullptr);

    factory->CreatePopupWithDelay(PopupsName::Settings, 0.2f);
    scene->Destroy(&factory->gameObject());
    // 30 frames make one second, well past the 0.2 delay, so a timer that outlived the factory
    // would show up here.
    Frames(30, 1.0f / 30.0f);
    EXPECT_EQ(canvas->transform().Find("Settings"), nullptr);
}
