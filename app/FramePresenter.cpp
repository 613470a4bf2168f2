/*
 * Two hooks bracket the renderer in the scene's render phase: the early one swaps out a frame
 * still waiting, the late one flushes the new drawing and marks it as waiting.
 */
#include "FramePresenter.h"

#include <climits>

namespace {
// Around the renderer's own hook (order 0) in the render phase.
constexpr int kBeforeRenderer = INT_MIN / 2;
constexpr int kAfterRenderer = INT_MAX / 2;
}  // namespace

FramePresenter::FramePresenter(engine::Scene& scene, std::function<void()> flush, std::function<void()> swap)
    : _scene(scene), _flush(std::move(flush)), _swap(std::move(swap)) {
    _beforeDraw = _scene.AddHook(engine::FramePhase::Render, [this] { ShowNow(); }, kBeforeRenderer);
    _afterDraw = _scene.AddHook(engine::FramePhase::Render, [this] {
        if (_flush) _flush();
        _waiting = true;
    }, kAfterRenderer);
}

FramePresenter::~FramePresenter() {
    // Both hooks capture this, so they must be gone before the object is.
    _scene.RemoveHook(_beforeDraw);
    _scene.RemoveHook(_afterDraw);
}

void FramePresenter::ShowNow() {
    if (!_waiting) return;
    _waiting = false;
    if (_swap) _swap();
}
