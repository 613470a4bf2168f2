/*
 * Checks a per-scene queue that runs posted functions at the next frame in the order they were
 * posted, and what happens to a post whose owner or scene has gone.
 */
#include <gtest/gtest.h>

#include "engine/services/MainThreadQueue.h"
#include "support/SceneFixture.h"

using engine::MainThreadQueue;

namespace {
class MainThreadQueueTest : public SceneFixture {};
}  // namespace

TEST_F(MainThreadQueueTest, PostsRunAtTheNextFrameInOrderAndWhatTheyPostWaitsAFrameMore) {
    MainThreadQueue& queue = MainThreadQueue::Of(*scene);
    EXPECT_EQ(&queue, &MainThreadQueue::Of(*scene));
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("a"); });
    queue.Post([&] {
        ran.push_back("b");
        // Posted while the queue is running, so it waits for another frame. A function that keeps
        // posting itself therefore can't hold up one frame forever.
        queue.Post([&] { ran.push_back("c"); });
    });
    EXPECT_TRUE(ran.empty());
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MainThreadQueueTest, AGuardedPostIsDroppedOnceItsOwnerIsGoneAndAThrowingOneDoesNotStopTheRest) {
    MainThreadQueue& queue = MainThreadQueue::Of(*scene);
    int ran = 0;
    auto owner = std::make_shared<int>(0);
    // The queue must not keep the owner alive, or the reset below would have no effect. The total
    // separates the cases: 10 means this post was dropped, 11 that it ran.
    queue.Post(owner, [&] { ++ran; });
    queue.Post([] { throw std::runtime_error("boom"); });
    queue.Post([&] { ran += 10; });
    owner.reset();
    Frames(1);
    EXPECT_EQ(ran, 10);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(MainThreadQueueTest, APosterOutlivesItsScene) {
    MainThreadQueue::Poster poster = MainThreadQueue::Of(*scene).MakePoster();
    bool ran = false;
    // The poster is used after its scene has been destroyed, and the post must be dropped quietly.
    scene.reset();
    poster.Post([&] { ran = true; });
    EXPECT_FALSE(ran);
}
