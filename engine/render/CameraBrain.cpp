/*
 * Drives a real camera from the virtual cameras of its scene. In each update all enabled virtual
 * cameras refresh their state, Choose picks one, and a change of choice starts a blend or a cut.
 * The result is kept in _output, which Apply copies to the transform and the Camera, and which is
 * also the starting point of the next blend. OnEnable hooks the update into the camera phase of
 * the frame and OnDisable removes it.
 */
#include "engine/core/GameObject.h"
#include "engine/render/CameraBrain.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/VirtualCameraRegistry.h"

namespace engine {

// Maps linear progress to eased progress. At t 0.25, EaseIn gives 0.0625, EaseOut 0.4375 and
// EaseInOut 0.15625.
float EvaluateBlend(BlendStyle style, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case BlendStyle::Cut: return 1.0f;
        case BlendStyle::Linear: return t;
        case BlendStyle::EaseIn: return t * t;
        case BlendStyle::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
        case BlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

CameraState LerpCameraState(const CameraState& a, const CameraState& b, float t) {
    // Fields that are not mixed below, such as the lens aspect, come from b from the start.
    CameraState out = b;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = glm::slerp(a.rotation, b.rotation, t);
    out.lens.fieldOfView = glm::mix(a.lens.fieldOfView, b.lens.fieldOfView, t);
    out.lens.orthographicSize = glm::mix(a.lens.orthographicSize, b.lens.orthographicSize, t);
    out.lens.nearClipPlane = glm::mix(a.lens.nearClipPlane, b.lens.nearClipPlane, t);
    out.lens.farClipPlane = glm::mix(a.lens.farClipPlane, b.lens.farClipPlane, t);
    // A projection kind cannot be mixed, so it switches at the halfway point.
    out.lens.orthographic = t < 0.5f ? a.lens.orthographic : b.lens.orthographic;
    return out;
}

VirtualCamera* CameraBrain::ActiveVirtualCamera() const { return _active.Get(); }

bool CameraBrain::IsBlending() const { return _blending; }

float CameraBrain::BlendProgress() const {
    // A blend time of zero counts as finished, which also avoids dividing by it.
    if (!_blending || _blend.time <= 0.0f) return 1.0f;
    return std::clamp(_blendElapsed / _blend.time, 0.0f, 1.0f);
}

// The first exact pair wins, then the first entry with a wildcard, then defaultBlend. A null
// camera matches only "*", so leaving no camera for "A" can use "*" to "A".
CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    auto matches = [](const std::string& pattern, const VirtualCamera* c) {
        return pattern == "*" || (c && c->gameObject().Name() == pattern);
    };
    // Exact pairs win over wildcard ones.
    const CustomBlend* wildcard = nullptr;
    for (const CustomBlend& b : customBlends) {
        if (!matches(b.from, from) || !matches(b.to, to)) continue;
        if (b.from != "*" && b.to != "*") return b.blend;
        if (!wildcard) wildcard = &b;
    }
    return wildcard ? wildcard->blend : defaultBlend;
}

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : VirtualCameraRegistry::Enabled(GetScene())) {
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    // Cameras that are not chosen are updated too, so their state is current when one takes over.
    for (VirtualCamera* c : VirtualCameraRegistry::Enabled(GetScene())) c->UpdateCameraState(deltaTime);

    VirtualCamera* chosen = Choose();
    VirtualCamera* previous = _active.Get();
    if (chosen != previous) {
        CameraBlendDefinition def = BlendFor(previous, chosen);
        // The first output ever has nothing to blend from, so it cuts.
        bool canBlend = chosen && _hasOutput && def.style != BlendStyle::Cut && def.time > 0.0f;
        if (canBlend) {
            // Blend from what is on screen now, so a blend that interrupts a blend does not jump.
            _blendFromState = _output;
            _blendFrom = previous;
            _blend = def;
            _blendElapsed = 0.0f;
            _blending = true;
        } else {
            _blending = false;
        }
        _active = chosen;
    } else if (_blending) {
        // Time counts from the update after the switch, so the first blended frame still equals
        // the old output. A negative delta does not run the blend backwards.
        _blendElapsed += std::max(deltaTime, 0.0f);
    }
    // Ending the blend before the output is computed makes the last frame take the chosen state
    // exactly.
    if (_blending && _blendElapsed >= _blend.time) _blending = false;

    // With no virtual camera the real one stays where it was. _output survives, so a camera
    // enabled later can blend from it.
    if (!chosen) return;
    if (_blending) {
        _output = LerpCameraState(_blendFromState, chosen->State(), EvaluateBlend(_blend.style, BlendProgress()));
    } else {
        _output = chosen->State();
    }
    _hasOutput = true;
    Apply();
}

void CameraBrain::Apply() {
    transform().SetPositionAndRotation(_output.position, _output.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->lens = _output.lens;
}

void CameraBrain::OnEnable() {
    // The hook holds a handle instead of a bare pointer, so it does nothing if the brain is gone
    // when it runs.
    Handle<CameraBrain> self(this);
    _hook = GetScene().AddHook(FramePhase::Camera, [self] {
        if (CameraBrain* b = self.Get())
            if (!b->manualUpdate && b->IsActiveAndEnabled()) b->ManualUpdate(Time::DeltaTime());
    });
}

void CameraBrain::OnDisable() {
    if (_hook) GetScene().RemoveHook(_hook);
    _hook = {};
}

}  // namespace engine
