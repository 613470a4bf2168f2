#pragma once
// Sits on the real camera: each frame (camera phase) it picks the enabled virtual camera of
// highest priority (the most recently activated wins a tie), blends from the previous one as
// configured, and writes the pose and lens to its own transform and Camera.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

enum class BlendStyle { Cut, EaseInOut, Linear, EaseIn, EaseOut };

struct CameraBlendDefinition {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;
};

class CameraBrain : public Component {
public:
    CameraBlendDefinition defaultBlend;
    // Custom blends by virtual camera object names; "*" matches any camera.
    struct CustomBlend {
        std::string from;
        std::string to;
        CameraBlendDefinition blend;
    };
    std::vector<CustomBlend> customBlends;
    // When true the brain does not run in the frame; call ManualUpdate.
    bool manualUpdate = false;

    VirtualCamera* ActiveVirtualCamera() const;
    bool IsBlending() const;
    // Progress of the running blend in [0, 1] (1 when not blending).
    float BlendProgress() const;
    const CameraState& Output() const { return _output; }

    void ManualUpdate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;
    VirtualCamera* Choose() const;
    void Apply();

    HookId _hook;
    Handle<VirtualCamera> _active;
    Handle<VirtualCamera> _blendFrom;
    CameraState _blendFromState;
    CameraBlendDefinition _blend;
    float _blendElapsed = 0.0f;
    bool _blending = false;
    bool _hasOutput = false;
    CameraState _output;
};

float EvaluateBlend(BlendStyle style, float t);
CameraState LerpCameraState(const CameraState& a, const CameraState& b, float t);

}  // namespace engine
