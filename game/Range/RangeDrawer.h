#pragma once
// The line circle around the character with the active weapon's range: slowly spinning, white,
// red while the active weapon reloads.
#include "engine/core/Component.h"
#include "engine/core/Disposable.h"
#include "engine/render/Color.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

class RangeDrawer : public engine::Component {
public:
    engine::Handle<engine::LineRenderer> _lineRenderer;
    // Lays the ring flat and spins it; the line renderer sits on it.
    engine::Handle<engine::GameObject> _rotator;
    engine::Handle<engine::ParticleSystem> _glowParticle;
    float _minRadius = 1.0f;
    int _minSegments = 8;
    float _rotationSpeed = 30.0f;

    void Enable(engine::Transform* followTransform);
    void Disable();
    void ChangeRadius(float radius);
    void NoAmmo(bool isReloading);
    static void SetColorGradient(engine::LineRenderer& lineRenderer, const engine::Color& start, const engine::Color& end);

    float Radius() const { return _radius; }
    bool IsRed() const { return _redLine; }
    float CurrentAngle() const { return _currentAngle; }
    bool IsDrawing() const { return !_disposable.IsDisposed(); }
    int Segments() const;
    // One redraw: the points of the ring and its place at the follow transform.
    void Redraw();

    void OnDestroy() override;

private:
    void Spin();
    void Glow(float radius);

    float _radius = 5.0f;
    float _currentAngle = 0.0f;
    float _y = -0.05f;
    bool _redLine = false;
    engine::Handle<engine::GameObject> _followTransform;
    engine::Disposable _disposable;
};
