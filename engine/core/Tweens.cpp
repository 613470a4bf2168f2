/*
 * Holds the scene's tweens and moves the top-level ones on once a frame from a scene hook. Update
 * passes the frame time to Advance, which turns elapsed time into a timeline position and calls
 * Goto. Killing sets a flag; the entry leaves the list at the end of Update, so indices stay valid
 * while callbacks kill or register tweens.
 */
#include "engine/core/Tweens.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Tweens::Tweens(Scene& scene) : _scene(&scene) {
    _hook = scene.AddHook(FramePhase::Tweens, [this] { Update(); });
    _active.reserve(_defaults.capacity);
}

Tweens::~Tweens() {
    // The hook captures this, so it goes first.
    _scene->RemoveHook(_hook);
    // Callbacks held by the tweens may reach back here while they go; let them find nothing.
    auto doomed = std::move(_active);
    _active.clear();
    for (auto& c : doomed) c->killed = true;
}

Tweens& Tweens::Of(Scene& scene) {
    if (auto* t = scene.GetService<Tweens>()) return *t;
    return *scene.SetService(std::make_unique<Tweens>(scene));
}

Tweens* Tweens::Current() {
    Scene* scene = Scene::Current();
    return scene ? &Of(*scene) : nullptr;
}

void Tweens::Init(const TweenDefaults& defaults) {
    _defaults = defaults;
    _active.reserve(_defaults.capacity);
}

// Overwrites ease, loop type and time scale with the defaults, so a factory's own choices must be
// set after this call.
std::shared_ptr<detail::TweenCore> Tweens::Register(std::shared_ptr<detail::TweenCore> core) {
    core->manager = this;
    core->ease = _defaults.ease;
    core->loopType = _defaults.loopType;
    core->unscaled = _defaults.unscaled;
    core->createdFrame = Time::FrameCount();
    _active.push_back(core);
    return core;
}

void Tweens::CompleteNow(detail::TweenCore& core) {
    if (core.killed || core.parent || core.Infinite()) return;
    // Inside its own advance a tween is finished later by Advance, so Goto is not entered again
    // from one of its callbacks.
    if (core.inUpdate) {
        core.completeRequested = true;
        return;
    }
    core.inUpdate = true;
    try {
        core.Goto(core.Span());
    } catch (const std::exception& e) {
        Log::Error("Tween.Complete: the tween threw: {0}", e.what());
    } catch (...) {
        Log::Error("Tween.Complete: the tween threw an unknown exception");
    }
    core.inUpdate = false;
    core.killed = true;
}

int Tweens::KillAll(bool complete) {
    int n = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        // The copied pointer keeps the tween alive if a callback registers another and the list
        // reallocates.
        auto c = _active[i];
        if (c->killed || c->parent) continue;
        if (complete) CompleteNow(*c);
        // Needed even after CompleteNow, which leaves infinite tweens running.
        c->killed = true;
        ++n;
    }
    return n;
}

// A null target matches tweens that have none.
int Tweens::Kill(const void* target, bool complete) {
    int n = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        auto c = _active[i];
        if (c->killed || c->parent || c->target != target) continue;
        if (complete) CompleteNow(*c);
        c->killed = true;
        ++n;
    }
    return n;
}

int Tweens::Complete(const void* target) {
    int n = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        auto c = _active[i];
        if (c->killed || c->parent || c->target != target || c->Infinite()) continue;
        CompleteNow(*c);
        ++n;
    }
    return n;
}

size_t Tweens::ActiveCount() const {
    return size_t(std::count_if(_active.begin(), _active.end(),
                                [](const auto& c) { return !c->killed && !c->parent && !c->gone; }));
}

void Tweens::Update() {
    const int64_t frame = Time::FrameCount();
    const size_t n = _active.size();  // tweens made while advancing start next frame
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<detail::TweenCore> c = _active[i];
        if (c->killed || c->parent) continue;
        // Checked before playing, so a paused tween ends with its link too.
        if (!c->LinkAlive()) {
            c->killed = true;
            continue;
        }
        if (!c->playing || c->createdFrame == frame) continue;
        Advance(*c, c->unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
    // Children of a sequence leave too; the sequence's item holds them from then on.
    _active.erase(std::remove_if(_active.begin(), _active.end(),
                                 [](const auto& c) { return c->killed || c->parent || c->gone; }),
                  _active.end());
}

void Tweens::Advance(detail::TweenCore& c, float dt) {
    c.elapsed += double(dt);
    if (c.elapsed + Time::Epsilon < double(c.delay)) return;
    // With delay 1 and elapsed 1.25 the tween stands at 0.25; the max covers elapsed falling just
    // short of the delay within epsilon.
    double t = std::max(0.0, c.elapsed - double(c.delay));
    c.inUpdate = true;
    try {
        c.Goto(t);
    } catch (const std::exception& e) {
        Log::Error("Tweens.Update: a tween threw and is killed: {0}", e.what());
        c.killed = true;
    } catch (...) {
        Log::Error("Tweens.Update: a tween threw an unknown exception and is killed");
        c.killed = true;
    }
    c.inUpdate = false;
    if (c.gone) {
        c.killed = true;  // its target went away: it stops without completing
        return;
    }
    // Comes after inUpdate is cleared, or CompleteNow would only defer the request again.
    if (c.completeRequested && !c.killed) {
        c.completeRequested = false;
        CompleteNow(c);
    }
    if (c.atEnd) c.killed = true;
}

}  // namespace engine
