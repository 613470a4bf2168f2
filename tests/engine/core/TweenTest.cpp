/*
 * Drives tweens, sequences, eases and curves and checks the values they write. A test creates a
 * tween on a transform or a setter lambda, chains its options, then steps the fixture's scene by a
 * fixed time; the handle reads inactive once the tween is done or killed. Frame count times step
 * gives the elapsed time, so expected numbers can be worked out by hand. Many end values are
 * compared with EXPECT_EQ because a finished tween has to write its end rather than an
 * interpolated near miss, while points on the way use a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"
#include "engine/core/Tweens.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
class TweenTest : public SceneFixture {
protected:
    Transform& Make(const char* name = "T") { return scene->CreateGameObject(name)->transform(); }
    // Steps frames until the handle reads inactive; the frame count it finished in.
    int64_t RunOut(const TweenHandle& t, float dt, int limit = 1000) {
        // The limit keeps an endless tween from hanging the test. The result is the running frame
        // count, so frames stepped before the call are included.
        for (int i = 0; i < limit && t.IsActive(); ++i) scene->Step(dt);
        return Time::FrameCount();
    }
};
// Fifteen of these steps make 0.5 s, a length used by several tests. The value is not exact in
// binary, so finishing on frame 15 also tests the rounding.
constexpr float Dt30 = 1.0f / 30.0f;
}  // namespace

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        Ease e = Ease(i);
        SCOPED_TRACE(ToString(e));
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(e, 0.0f, 3.0f, 0.5f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f, 3.0f, 0.5f), 1.0f);
        float mid = EvaluateEase(e, 0.5f);
        EXPECT_TRUE(std::isfinite(mid));
        EXPECT_EQ(ParseEase(ToString(e)), e);
    }
    // A few values that pin each family's shape.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutCubic, 0.5f, 0.5f},    {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289f},    {Ease::InOutSine, 0.25f, 0.14645f}, {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutCirc, 0.5f, 0.86603f},   {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutElastic, 0.075f, 1.0f},
    };
    // By hand: OutQuint at 0.5 is 1 - 0.5^5 = 0.96875, InOutQuad at 0.75 is 1 - 2 * 0.25^2 =
    // 0.875, and InBounce at 0.5 is 1 - 0.765625, the mirror of OutBounce. The Back eases leave
    // the 0 to 1 range, so results must not be clamped.
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4) << ToString(c.ease);
    EXPECT_FALSE(ParseEase("Bouncy"));
}

TEST(AnimationCurveTest, KeysAreHitExactlyAndTheCurveIsHeldOutsideThem) {
    AnimationCurve linear({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 1.0f}}, TangentMode::Linear);
    EXPECT_EQ(linear.Evaluate(-1.0f), 0.0f);
    EXPECT_EQ(linear.Evaluate(0.5f), 2.0f);
    EXPECT_EQ(linear.Evaluate(2.0f), 1.0f);
    // Half way between the keys of value 0 and 2 gives 1, and half way between 2 and 1 gives 1.5.
    EXPECT_NEAR(linear.Evaluate(0.25f), 1.0f, 1e-6);
    EXPECT_NEAR(linear.Evaluate(0.75f), 1.5f, 1e-6);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 1.0f);
    EXPECT_NEAR(smooth.Evaluate(1.0f), 0.5f, 1e-6);
    EXPECT_LT(smooth.Evaluate(0.2f), 0.1f * 1.0f);  // flat start: below the straight line
    EXPECT_EQ(smooth.Evaluate(2.0f), 1.0f);

    AnimationCurve rounded({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}}, TangentMode::Smooth);
    EXPECT_EQ(rounded.Keys()[1].outTangent, 0.0f);  // a peak keeps a flat top
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST_F(TweenTest, MoveLandsExactlyOnItsEndInTheFrameThatReachesItsDuration) {
    Transform& t = Make();
    t.SetPosition({0.1f, 0.2f, 0.3f});
    int completed = 0;
    Tween tw = Tween::Move(t, {1.7f, -2.3f, 3.1f}, 0.5f).SetEase(Ease::OutQuad).OnComplete([&] { ++completed; });
    EXPECT_TRUE(tw.IsPlaying());
    // Fourteen frames come to 0.467 s, just short of 0.5 s; the fifteenth has to finish the move
    // and call OnComplete in that same frame.
    Frames(14, Dt30);
    EXPECT_TRUE(tw.IsActive());
    EXPECT_EQ(completed, 0);
    Frames(1, Dt30);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t.Position(), glm::vec3(1.7f, -2.3f, 3.1f));
    Frames(5, Dt30);
    EXPECT_EQ(completed, 1);

    // Scale, local moves, local y, value tweens and colours end exactly too.
    Transform& u = Make("U");
    glm::vec4 colour(1.0f);
    float alpha = 1.0f;
    Tween::Scale(u, 1.37f, 0.3f).SetEase(Ease::InOutElastic);
    Tween::MoveLocalY(u, 0.77f, 0.3f).SetEase(Ease::OutBounce);
    Tween::Value(glm::vec4(1.0f), glm::vec4(0.3f, 0.6f, 0.9f, 0.0f), 0.3f, [&](glm::vec4 c) { colour = c; }).SetEase(Ease::InCubic);
    Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.13f, 0.3f).SetEase(Ease::InOutBack);
    Frames(10, Dt30);
    EXPECT_EQ(u.LocalScale(), glm::vec3(1.37f));
    EXPECT_EQ(u.LocalPosition().y, 0.77f);
    EXPECT_EQ(colour, glm::vec4(0.3f, 0.6f, 0.9f, 0.0f));
    EXPECT_EQ(alpha, 0.13f);
}

TEST_F(TweenTest, TheStartIsTakenOnTheFirstAdvanceAndTheCreationFrameDoesNotCount) {
    Transform& t = Make();
    Tween tw = Tween::MoveLocal(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    t.SetLocalPosition({2, 0, 0});  // after creation, before the first advance
    Frames(1, 0.25f);
    // From the moved start, 2 + 0.25 * (10 - 2) = 4; a start taken at creation would give 2.5.
    EXPECT_NEAR(t.LocalPosition().x, 4.0f, 1e-5);  // a quarter of the way from 2
    EXPECT_NEAR(tw.Elapsed(), 0.25f, 1e-6);
}

TEST_F(TweenTest, TimeScaleZeroHoldsScaledTweensButNotUnscaledOnes) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Tween scaled = Tween::MoveLocal(a, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
    Tween unscaled = Tween::MoveLocal(b, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Frames(15, Dt30);
    EXPECT_EQ(a.LocalPosition().x, 0.0f);
    EXPECT_EQ(b.LocalPosition().x, 1.0f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_TRUE(scaled.IsActive());
    Time::SetTimeScale(2.0f);
    // At double speed eight frames bring 8 * 2 / 30 = 0.533 s, enough for the 0.5 s that the
    // scaled tween still has ahead of it in full.
    Frames(8, Dt30);
    EXPECT_EQ(a.LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    Transform& r = Make("R");
    Transform& y = Make("Y");
    Transform& i = Make("I");
    Tween::MoveLocal(r, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    Tween yoyo = Tween::MoveLocal(y, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Tween::MoveLocal(i, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    // 0.75 s is one loop and a half: Restart is half way out again, Yoyo half way back, and
    // Incremental has added a half to the 1 of its first loop.
    Frames(3, 0.25f);
    EXPECT_NEAR(r.LocalPosition().x, 0.5f, 1e-5);
    EXPECT_NEAR(y.LocalPosition().x, 0.5f, 1e-5);
    EXPECT_NEAR(i.LocalPosition().x, 1.5f, 1e-5);
    EXPECT_EQ(yoyo.CompletedLoops(), 1);
    Frames(1, 0.25f);
    EXPECT_EQ(r.LocalPosition().x, 1.0f);
    EXPECT_EQ(y.LocalPosition().x, 0.0f);  // two yoyo loops end where they began
    EXPECT_FALSE(yoyo.IsActive());
    Frames(2, 0.25f);
    EXPECT_NEAR(i.LocalPosition().x, 3.0f, 1e-5);

    // For ever, incremental: a full turn per loop, one way, as the reward button turns.
    Transform& spin = Make("Spin");
    Tween forever = Tween::RotateLocal(spin, {0, 0, -360}, 5.0f, RotateMode::FastBeyond360)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1, LoopType::Incremental);
    Frames(25, 0.25f);  // 6.25 s: a turn and a quarter, clockwise about z
    EXPECT_TRUE(forever.IsActive());
    forever.Complete();  // no effect on an endless tween
    EXPECT_TRUE(forever.IsActive());
    // A turn of -450 degrees leaves -90 about z, which takes the x axis to -y.
    glm::vec3 fwd = spin.LocalRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(fwd.x, 0.0f, 1e-4);
    EXPECT_NEAR(fwd.y, -1.0f, 1e-4);
}

TEST_F(TweenTest, SequenceJoinsIntervalsAndCallbacksLandOnTheirTimes) {
    // The damage-text shape: wait, scale and turn together, then a pause with which a fade starts.
    Transform& t = Make();
    t.SetLocalScale(glm::vec3(1.6f));
    t.SetLocalRotation(EulerToQuat({0, 0, 20}));
    float alpha = 1.0f;
    std::vector<std::pair<std::string, float>> marks;
    auto mark = [&](const char* what) { marks.emplace_back(what, float(Time::GameTime())); };
    Sequence s = Sequence::Create();
    // Timeline: wait 0 to 0.1, scale and turn 0.1 to 0.35, pause 0.35 to 0.4. Join starts with the
    // item last appended, so the fade begins with the pause at 0.35 and runs to 0.55. It outlasts
    // the pause and so sets the duration, and AppendCallback lands at that end.
    s.AppendInterval(0.1f)
        .Append(Tween::Scale(t, 1.0f, 0.25f).SetEase(Ease::InCubic))
        .Join(Tween::RotateLocalQuaternion(t, glm::quat(1, 0, 0, 0), 0.25f).SetEase(Ease::InCubic))
        .AppendInterval(0.05f)
        .Join(Tween::Value(1.0f, 0.0f, 0.2f, [&](float a) { alpha = a; }).SetEase(Ease::InCubic).OnComplete([&] { mark("faded"); }))
        .InsertCallback(0.2f, [&] { mark("at 0.2"); })
        .AppendCallback([&] { mark("end callback"); })
        .OnComplete([&] { mark("complete"); });
    EXPECT_NEAR(s.Duration(), 0.55f, 1e-6);
    Frames(7, 0.05f);  // 0.35 s
    EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-5);
    EXPECT_EQ(alpha, 1.0f);
    Frames(2, 0.05f);  // 0.45 s: half way through the fade
    // 0.1 s into a 0.2 s fade InCubic gives 0.125, so alpha is 0.875.
    EXPECT_NEAR(alpha, 1.0f - EvaluateEase(Ease::InCubic, 0.5f), 1e-4);
    Frames(2, 0.05f);  // 0.55 s
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
    // ASSERT stops here if a mark is missing, since the lines below index the list. The last three
    // fall in the same frame, and their order is part of what is tested: the inner tween, the
    // callback at the end, then the sequence's own OnComplete.
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].first, "at 0.2");
    EXPECT_NEAR(marks[0].second, 0.2f, 1e-5);
    EXPECT_EQ(marks[1].first, "faded");
    EXPECT_EQ(marks[2].first, "end callback");
    EXPECT_EQ(marks[3].first, "complete");
    EXPECT_NEAR(marks[3].second, 0.55f, 1e-5);
}

TEST_F(TweenTest, InsertPlacesATweenAtItsTimeAndDelayShiftsIt) {
    float a = 0.0f, b = 0.0f;
    Sequence s = Sequence::Create();
    s.Append(Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear))
        .Insert(0.25f, Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear).SetDelay(0.25f));
    // The insert time and the tween's own delay add up: it starts at 0.25 + 0.25 = 0.5 and ends at
    // 1.0, level with the appended tween, so the duration stays 1.
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-6);
    Frames(3, 0.25f);
    EXPECT_NEAR(a, 0.75f, 1e-5);
    EXPECT_NEAR(b, 0.5f, 1e-5);  // runs from 0.5 s to 1.0 s
    Frames(1, 0.25f);
    EXPECT_EQ(b, 1.0f);

    // A top-level delay: waits first, then plays its whole duration.
    Transform& t = Make();
    Tween d = Tween::MoveLocal(t, {1, 0, 0}, 0.3f).SetEase(Ease::Linear).SetDelay(0.2f);
    Frames(5, Dt30);
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    // Fifteen frames cover the 0.2 s delay and the 0.3 s move. The five stepped above are among
    // them, so RunOut steps ten more and returns frame 19.
    EXPECT_EQ(RunOut(d, Dt30), 4 + 15);  // made at frame 4; 0.5 s in all
}

TEST_F(TweenTest, ASequenceOfACallbackAndAWaitRepeatsItsCallbackEachLoop) {
    // Five shots a second apart, then the end after five seconds.
    std::vector<int64_t> shots;
    int64_t endFrame = -1;
    Sequence s = Sequence::Create();
    s.AppendCallback([&] { shots.push_back(Time::FrameCount()); }).AppendInterval(1.0f).SetLoops(5, LoopType::Restart);
    s.OnComplete([&] { endFrame = Time::FrameCount(); });
    Frames(200, 0.05f);
    // A loop is twenty frames. The first shot comes with the first advance, in frame 1; later ones
    // fall on the frame that ends the loop before. Frame 100 ends the fifth loop and must not fire
    // a sixth shot.
    EXPECT_EQ(shots, (std::vector<int64_t>{1, 20, 40, 60, 80}));
    EXPECT_EQ(endFrame, 100);
}

TEST_F(TweenTest, RestartingASequenceRewindsTweensOfOneValueInTheRightOrder) {
    // Up, wait, down, looping: the hand of the tutorial.
    Transform& hand = Make();
    Sequence s = Sequence::Create();
    // Both moves write the same y, and their starts are 0 and 40. The rewind has to end with 0:
    // undoing the last move first does that, while the opposite order would leave the hand at 40.
    s.Append(Tween::MoveLocalY(hand, 40.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(1.0f)
        .Append(Tween::MoveLocalY(hand, 0.0f, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1, LoopType::Restart);
    Frames(8, 0.25f);  // 2 s: one loop done
    EXPECT_EQ(hand.LocalPosition().y, 0.0f);
    Frames(1, 0.25f);  // 0.25 s into the second loop: half way up
    EXPECT_NEAR(hand.LocalPosition().y, 20.0f, 1e-4);
    Frames(5, 0.25f);  // 1.5 s into it: at the top, the way down starts
    EXPECT_NEAR(hand.LocalPosition().y, 40.0f, 1e-4);
    Frames(1, 0.25f);
    EXPECT_NEAR(hand.LocalPosition().y, 20.0f, 1e-4);

    // A yoyo pair: there and back twice ends at the start.
    Transform& pistol = Make("Pistol");
    Tween recoil = Tween::MoveLocal(pistol, {-10, 0, 0}, 0.1f).SetLoops(2, LoopType::Yoyo);
    Frames(10, Dt30);
    EXPECT_FALSE(recoil.IsActive());
    EXPECT_EQ(pistol.LocalPosition(), glm::vec3(0.0f));
}

TEST_F(TweenTest, KillStopsWhereItIsCompleteJumpsToTheEnd) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Transform& c = Make("C");
    int aDone = 0, bDone = 0, cDone = 0;
    Tween ta = Tween::MoveLocal(a, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
    Tween tb = Tween::MoveLocal(b, {1, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
    Tween tc = Tween::MoveLocal(c, {1, 0, 0}, 1.0f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++cDone; });
    Frames(1, 0.25f);
    ta.Kill();
    tb.Complete();
    // Kill(true) completes the tween before ending it, so OnComplete runs, unlike with the plain
    // Kill.
    tc.Kill(true);
    EXPECT_NEAR(a.LocalPosition().x, 0.25f, 1e-5);
    EXPECT_EQ(b.LocalPosition().x, 1.0f);
    EXPECT_EQ(c.LocalPosition().x, 1.0f);  // three yoyo loops end at the far end
    // The counters are packed as decimal digits: 110 means c once, b once and a never.
    EXPECT_EQ(aDone + bDone * 10 + cDone * 100, 110);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    Frames(40, 0.25f);
    EXPECT_NEAR(a.LocalPosition().x, 0.25f, 1e-5);
    EXPECT_EQ(aDone + bDone * 10 + cDone * 100, 110);
    ta.Complete();  // a dead handle does nothing
    EXPECT_EQ(aDone, 0);

    // Completing a tween that never advanced takes its start there and then.
    Transform& d = Make("D");
    d.SetLocalPosition({5, 0, 0});
    Tween::MoveLocal(d, {1, 0, 0}, 1.0f).SetRelative().Complete();
    EXPECT_EQ(d.LocalPosition().x, 6.0f);

    // Completing a sequence from inside its own callback finishes it after the callback.
    float v = 0.0f;
    Sequence s = Sequence::Create();
    // The callback sits at time 0, so it calls Complete while this very sequence is being
    // advanced; the tween behind it must still reach its end.
    s.AppendCallback([&] { s.Complete(); }).Append(Tween::Value(0.0f, 2.0f, 1.0f, [&](float x) { v = x; }));
    Frames(1, 0.1f);
    EXPECT_EQ(v, 2.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ALinkedObjectsDestructionKillsAndAGoneTargetStopsSilently) {
    GameObject* owner = scene->CreateGameObject("Owner");
    Transform& t = Make("Target");
    int done = 0;
    float v = 0.0f;
    Tween linked = Tween::Value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; }).SetLink(*owner).OnComplete([&] { ++done; });
    Tween moving = Tween::Move(t, {1, 1, 1}, 1.0f).OnComplete([&] { ++done; });
    Frames(1, 0.25f);
    scene->Destroy(owner);
    scene->Destroy(&t.gameObject());  // the transform is freed at the end of the frame
    Frames(10, 0.25f);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(moving.IsActive());
    EXPECT_EQ(done, 0);
    // Under an OutQuad ease the first quarter second gives 1 - 0.75^2 = 0.4375, so a value below
    // 0.5 shows that the tween did not run on after the destruction.
    EXPECT_LT(v, 0.5f);

    // Inside a sequence a gone target is skipped; the rest of the sequence plays on.
    Transform& u = Make("U");
    bool ended = false;
    Sequence s = Sequence::Create();
    s.Append(Tween::Scale(u, 2.0f, 0.5f)).AppendCallback([&] { ended = true; });
    Frames(1, 0.1f);
    scene->Destroy(&u.gameObject());
    Frames(10, 0.1f);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, JumpArcsPeakAtTheirPowerAndLandExactly) {
    Transform& one = Make("One");
    Transform& two = Make("Two");
    one.SetPosition({0, 1, 0});
    two.SetPosition({0, 0, 0});
    int updates = 0;
    // One hop from y 1 to y 3 peaks half way, at 0.5 s. The two hops below take 0.5 s each, so
    // they peak at 0.25 s and touch down at 0.5 s.
    Tween::Jump(one, {4, 3, 0}, 2.0f, 1, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { ++updates; });
    Tween::Jump(two, {4, 0, 0}, 1.0f, 2, 1.0f).SetEase(Ease::Linear);
    Frames(1, 0.25f);
    EXPECT_NEAR(two.Position().y, 1.0f, 1e-5);  // top of the first hop
    Frames(1, 0.25f);
    EXPECT_NEAR(one.Position().x, 2.0f, 1e-5);
    EXPECT_NEAR(one.Position().y, 2.0f + 2.0f, 1e-5);  // the line's height plus the power
    EXPECT_NEAR(two.Position().y, 0.0f, 1e-5);         // between the hops
    Frames(2, 0.25f);
    EXPECT_EQ(one.Position(), glm::vec3(4, 3, 0));
    EXPECT_EQ(two.Position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(updates, 4);
}

TEST_F(TweenTest, RotationsTakeTheShortWayOrTheGivenAngles) {
    Transform& door = Make("Door");
    Transform& spin = Make("Spin");
    spin.SetEulerAngles({0, 30, 0});
    // The short way to -90 is a quarter turn back. InOutCubic is at one half after 0.5 s, so the
    // door stands at -45, which reads as 315.
    Tween::RotateLocal(door, {0, -90, 0}, 1.0f).SetEase(Ease::InOutCubic);
    // A full turn ends in the orientation it started from, so the shortest way would not move at
    // all; FastBeyond360 keeps the angles as given. A quarter of the 2 s adds 90 to the starting
    // 30.
    Tween turn = Tween::Rotate(spin, {0, 360, 0}, 2.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetRelative();
    Frames(2, 0.25f);
    EXPECT_NEAR(door.LocalEulerAngles().y, 360.0f - 45.0f, 1e-2);
    EXPECT_NEAR(spin.EulerAngles().y, 30.0f + 90.0f, 1e-2);
    Frames(6, 0.25f);
    EXPECT_NEAR(door.LocalEulerAngles().y, 270.0f, 1e-3);
    EXPECT_FALSE(turn.IsActive());
    EXPECT_NEAR(spin.EulerAngles().y, 30.0f, 1e-2);
}

TEST_F(TweenTest, CustomCurveEasesAndPauseHoldsTheTween) {
    AnimationCurve curve({{0.0f, 0.0f}, {0.5f, 1.2f}, {1.0f, 1.0f}}, TangentMode::Linear);
    Transform& t = Make();
    Tween tw = Tween::Scale(t, 2.0f, 1.0f).SetEase(curve).Pause();
    t.SetLocalScale(glm::vec3(1.0f));
    Frames(4, 0.25f);
    EXPECT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    tw.Play();
    Frames(2, 0.25f);
    EXPECT_NEAR(t.LocalScale().x, 1.0f + 1.2f, 1e-5);  // the curve overshoots at its middle key
    Frames(2, 0.25f);
    EXPECT_EQ(t.LocalScale().x, 2.0f);
}

TEST_F(TweenTest, RunnerKillsByTargetOrAllAndHandlesOutliveTheScene) {
    Tweens::Of(*scene).Init();
    EXPECT_EQ(Tweens::Of(*scene).Defaults().ease, Ease::OutQuad);
    Transform& a = Make("A");
    Transform& b = Make("B");
    Tween ta1 = Tween::Move(a, {1, 0, 0}, 1.0f);
    Tween ta2 = Tween::Scale(a, 2.0f, 1.0f);
    Tween tb = Tween::Move(b, {1, 0, 0}, 1.0f);
    // This value tween is given no transform when made, so SetTarget is what lets Kill(&b) find it
    // along with tb.
    Tween tv = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).SetTarget(&b);
    Frames(1, 0.1f);
    EXPECT_EQ(Tweens::Of(*scene).Complete(&a), 2);
    EXPECT_EQ(a.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(Tweens::Of(*scene).Kill(&b), 2);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(tv.IsActive());
    Tween left = Tween::Value(0.0f, 1.0f, 5.0f, [](float) {});
    Sequence held = Sequence::Create();
    held.Append(Tween::Value(0.0f, 1.0f, 5.0f, [](float) {}));
    // The tween inside held is not counted by itself: the sequence stands for it, so left and held
    // make 2.
    EXPECT_EQ(Tweens::Of(*scene).ActiveCount(), 2u);
    EXPECT_EQ(Tweens::Of(*scene).KillAll(), 2);
    EXPECT_EQ(Tweens::Of(*scene).ActiveCount(), 0u);

    // FAIL in the callback guards against both the scene's end and the later Kill(true) completing
    // this tween.
    Tween orphan = Tween::Move(a, {3, 0, 0}, 1.0f).OnComplete([] { FAIL(); });
    Sequence seq = Sequence::Create();
    Frames(1, 0.1f);
    // From here a and b refer to freed transforms. The handles must still accept calls such as
    // Kill, SetEase and Append, and do nothing.
    scene.reset();
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
    orphan.SetEase(Ease::Linear).Complete();
    seq.Append(Tween()).AppendInterval(1.0f);
    EXPECT_EQ(seq.Duration(), 0.0f);
}

TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndMisuseIsRefused) {
    int later = 0;
    Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}).OnUpdate([] { throw std::runtime_error("update failed"); });
    Tween::Value(0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&] { ++later; });
    Frames(5, 0.05f);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Tween.OnUpdate threw: update failed"));

    Transform& t = Make();
    Tween started = Tween::Scale(t, 2.0f, 1.0f);
    Frames(1, 0.1f);
    Sequence s = Sequence::Create();
    // A tween that has already advanced cannot be taken into a sequence: Append warns and leaves
    // the duration at 0.
    s.Append(started);
    EXPECT_EQ(s.Duration(), 0.0f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Sequence.Append"));
    Tween negative = Tween::Scale(t, 1.0f, -2.0f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Tween.Scale: duration -2"));
    Frames(1, 0.1f);
    EXPECT_FALSE(negative.IsActive());  // a zero duration ends at the first advance
    EXPECT_EQ(t.LocalScale(), glm::vec3(1.0f));
}
