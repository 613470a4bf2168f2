/*
 * Draws a circle as a line, keeps it on a followed object and turns a separate rotator. Enable
 * subscribes to the frame update, which redraws and spins until Disable or destruction disposes of
 * the subscription. ChangeRadius and NoAmmo work independently of that and take effect at once.
 */
#include "Range/RangeDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Observable.h"
#include "engine/core/Time.h"

int RangeDrawer::Segments() const {
    // nearbyint rounds half to even in the default rounding mode.
    int steps = int(std::nearbyint(_radius / _minRadius));
    // Larger circles get more segments, in whole multiples of the minimum. With a minimum radius
    // of 2 and 20 segments, a radius of 5 gives 2.5, rounded to 2, so 40; a radius of 0.5 rounds
    // to 0 and the max keeps 20.
    return std::max(_minSegments, _minSegments * steps);
}

void RangeDrawer::Redraw() {
    if (engine::LineRenderer* line = _lineRenderer.Get()) {
        int segments = Segments();
        // One point more than there are segments: the last one lands on the first after a full
        // turn and closes the circle.
        line->SetPositionCount(segments + 1);
        float step = 6.2831853f / float(segments);
        for (int i = 0; i <= segments; ++i) {
            float a = step * float(i);
            line->SetPosition(i, {std::cos(a) * _radius, std::sin(a) * _radius, _y});
        }
    }
    if (engine::GameObject* follow = _followTransform.Get()) transform().SetPosition(follow->transform().Position());
}

void RangeDrawer::Spin() {
    // Scaled by the frame time, so the speed is in degrees per second at any frame rate.
    _currentAngle += _rotationSpeed * engine::Time::DeltaTime();
    if (engine::GameObject* rotator = _rotator.Get()) rotator->transform().SetEulerAngles({90.0f, _currentAngle, 0.0f});
}

void RangeDrawer::Glow(float radius) {
    engine::ParticleSystem* glow = _glowParticle.Get();
    if (!glow) return;
    // Our particles have one start size; the flat glow takes the ring's diameter.
    glow->startSize = engine::FloatRange(2.0f * radius);
    // Particles already emitted keep their old size, so they are cleared before the restart shows
    // the new one.
    if (glow->IsPlaying()) {
        glow->Stop(true, engine::StopBehavior::StopEmittingAndClear);
        glow->Clear();
    }
    glow->Play();
}

void RangeDrawer::ChangeRadius(float radius) {
    _radius = radius;
    Redraw();
    Glow(radius);
}

void RangeDrawer::NoAmmo(bool isReloading) {
    // Callers may report the same state repeatedly; the gradient is rebuilt only on a change.
    if (isReloading == _redLine) return;
    _redLine = isReloading;
    engine::LineRenderer* line = _lineRenderer.Get();
    if (!line) return;
    engine::Color c = isReloading ? engine::Colors::Red : engine::Colors::White;
    SetColorGradient(*line, c, c);
}

void RangeDrawer::SetColorGradient(engine::LineRenderer& lineRenderer, const engine::Color& start,
                                   const engine::Color& end) {
    engine::Gradient gradient;
    // Colour and alpha have separate key lists, so the alpha of each end is passed on its own.
    gradient.SetKeys({{glm::vec3(start), 0.0f}, {glm::vec3(end), 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
    lineRenderer.colorGradient = gradient;
}

void RangeDrawer::Enable(engine::Transform* followTransform) {
    // With no target the circle is still drawn, but stays where it is.
    _followTransform = followTransform ? &followTransform->gameObject() : nullptr;
    if (engine::LineRenderer* line = _lineRenderer.Get(); line && Enabled()) line->SetEnabled(true);
    // Without this a second Enable would leave two subscriptions running and double the spin.
    _disposable.Dispose();
    engine::Handle<RangeDrawer> self(this);
    _disposable = engine::Observable::EveryUpdate().Subscribe([self](int64_t) {
        if (RangeDrawer* d = self.Get()) {
            d->Redraw();
            d->Spin();
        }
    });
    _disposable.AddTo(*this);
}

void RangeDrawer::Disable() {
    // Hiding the line alone would leave the frame update running, so the subscription ends too.
    if (engine::LineRenderer* line = _lineRenderer.Get()) line->SetEnabled(false);
    _disposable.Dispose();
}

void RangeDrawer::OnDestroy() { _disposable.Dispose(); }
