/*
 * Records in the awaiting coroutine's promise what it waits for, be it a frame number, a deadline,
 * a predicate or a child routine, and leaves it suspended; whoever drives the routine reads that
 * record to decide when to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

void Routine::await_suspend(HandleType parent) noexcept {
    parent.promise().kind = WaitKind::None;
    // The parent's promise now owns the child's frame and destroys it if the parent goes first.
    parent.promise().child = Release();
}

void NextFrame::await_suspend(Routine::HandleType h) const noexcept {
    h.promise().kind = WaitKind::NextFrame;
    h.promise().frame = Time::FrameCount();
}

void WaitForSeconds::await_suspend(Routine::HandleType h) const noexcept {
    h.promise().kind = WaitKind::ScaledSeconds;
    h.promise().until = Time::GameTime() + double(seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::HandleType h) const noexcept {
    h.promise().kind = WaitKind::RealSeconds;
    h.promise().until = Time::UnscaledTime() + double(seconds);
}

void WaitUntil::await_suspend(Routine::HandleType h) const {
    h.promise().kind = WaitKind::Until;
    h.promise().predicate = predicate;
}

void WaitWhile::await_suspend(Routine::HandleType h) const {
    h.promise().kind = WaitKind::While;
    h.promise().predicate = predicate;
}

}  // namespace engine
