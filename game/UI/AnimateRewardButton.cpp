#include "UI/AnimateRewardButton.h"

#include "engine/core/GameObject.h"

void AnimateRewardButton::Show(bool show, const std::string& text) {
    if (show) SetText(text);
    gameObject().SetActive(show);
}

void AnimateRewardButton::SetText(const std::string& text) {
    if (auto* t = _buttonTextTMP.Get()) t->SetText(text);
}

void AnimateRewardButton::InteractableButtons(bool interactable) {
    if (auto* b = adButton.Get()) b->SetInteractable(interactable);
}

void AnimateRewardButton::OnEnable() {
    if (engine::GameObject* rays = _rotationTransform.Get()) {
        // One turn every 5 s, always the same way: each loop goes on from where the last ended.
        // From upright, so a button shown again turns at the same pace.
        rays->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        _rotation = engine::Tween::RotateLocal(rays->transform(), {0.0f, 0.0f, -360.0f}, 5.0f,
                                               engine::RotateMode::FastBeyond360)
                        .SetEase(engine::Ease::Linear)
                        .SetLoops(-1, engine::LoopType::Incremental)
                        .SetLink(*rays);
    }
    if (engine::GameObject* root = _rootTransform.Get()) {
        root->transform().SetLocalScale(glm::vec3(0.9f));
        _pulse = engine::Tween::Scale(root->transform(), 1.0f, 1.0f)
                     .SetEase(engine::Ease::InOutQuad)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetLink(*root);
    }
}

void AnimateRewardButton::OnDisable() {
    _rotation.Kill();
    _pulse.Kill();
}
