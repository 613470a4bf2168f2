#pragma once
// When a window shows the frames a scene draws. Each step's drawing is flushed to the GL driver
// as soon as it is issued, and shown (swapped) only when the next step reaches its own drawing:
// a software rasteriser then finishes the last frame on its own threads while the main thread
// simulates the next one. Until that swap the back buffer holds the frame the last step drew, so
// a screenshot taken between two steps reads the frame last stepped.
#include <functional>

#include "engine/core/Scene.h"

class FramePresenter {
public:
    // flush: hand the issued drawing to the driver without waiting; swap: show the back buffer.
    FramePresenter(engine::Scene& scene, std::function<void()> flush, std::function<void()> swap);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Shows the frame drawn last now if it is still waiting (a paced loop with time to spare
    // shows it at once instead of a step later).
    void ShowNow();
    // A frame is drawn and not shown yet.
    bool Waiting() const { return _waiting; }

private:
    engine::Scene& _scene;
    std::function<void()> _flush, _swap;
    engine::HookId _beforeDraw, _afterDraw;
    bool _waiting = false;
};
