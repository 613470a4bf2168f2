/*
 * Makes a looping pointer that can be moved from one parent to another. Two endless tweens are
 * built paused; Show and Hide play and pause them together with the object's active flag, and
 * Enable adds the move to a new parent. SetParts has to come before InitializeAnimation, which
 * otherwise has nothing to animate, and OnDestroy kills both loops.
 */
#include "Training/HandAnimated.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

HandAnimated* HandAnimated::CreateOn(engine::Scene& scene, engine::Transform* owner, engine::Transform* target) {
    engine::GameObject* object = scene.Instantiate(TemplateName, owner);
    HandAnimated* hand = object ? object->GetComponent<HandAnimated>() : nullptr;
    if (!hand) {
        engine::Log::Error("HandAnimated.CreateOn: the template {0} makes no hand.", TemplateName);
        // An instance without the component is removed, so a wrong template leaves no stray object
        // under the owner.
        if (object) scene.Destroy(object);
        return nullptr;
    }
    hand->InitializeAnimation();
    hand->Hide();
    hand->Enable(glm::vec2(0.0f), target);
    return hand;
}

void HandAnimated::SetParts(engine::ui::RectTransform* moveTransform, engine::ui::Image* handImage) {
    _moveTransform = moveTransform;
    _handImage = handImage;
}

void HandAnimated::InitializeAnimation() {
    // Without this a second call would overwrite the tween members while the old endless loops
    // went on moving the same child.
    KillTweens();
    engine::ui::RectTransform* move = _moveTransform.Get();
    if (!move) {
        engine::Log::Error("HandAnimated.InitializeAnimation: \"{0}\" has no moving part.", gameObject().Path());
        return;
    }
    // The lambdas hold a handle and not the raw pointer, so a child destroyed in mid-loop reads as
    // zero and is not written.
    engine::Handle<engine::ui::RectTransform> h(move);
    // One pass runs from the child's own position to (-25, 25) in 0.3 s and the next runs back, so
    // a full cycle takes 0.6 s.
    _tweenPos = engine::Tween::To(
                    [h]() -> glm::vec2 { return h ? h->AnchoredPosition() : glm::vec2(0.0f); },
                    [h](glm::vec2 v) {
                        if (auto* r = h.Get()) r->SetAnchoredPosition(v);
                    },
                    glm::vec2(-25.0f, 25.0f), 0.3f)
                    .SetEase(engine::Ease::InOutCubic)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetLink(gameObject())
                    .Pause();
    // The duration matches the position tween's, and both are played and paused together, so the
    // hand turns round in move and size at the same moment.
    _tweenSize = engine::Tween::To(
                     [h]() -> glm::vec2 { return h ? h->SizeDelta() : glm::vec2(0.0f); },
                     [h](glm::vec2 v) {
                         if (auto* r = h.Get()) r->SetSizeDelta(v);
                     },
                     glm::vec2(100.0f, 100.0f), 0.3f)
                     .SetEase(engine::Ease::InOutCirc)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetLink(gameObject())
                     .Pause();
}

void HandAnimated::Init() {
    InitializeAnimation();
    Hide();
}

void HandAnimated::Show() {
    gameObject().SetActive(true);
    _tweenPos.Play();
    _tweenSize.Play();
}

void HandAnimated::Hide() {
    gameObject().SetActive(false);
    _tweenPos.Pause();
    _tweenSize.Pause();
}

void HandAnimated::Enable(glm::vec2 anchoredPosition, engine::Transform* parent) {
    Show();
    // Disable turns off the picture as well as the object, so Show alone would leave the hand
    // invisible after it.
    if (engine::ui::Image* image = _handImage.Get()) image->SetEnabled(true);
    if (!parent) {
        engine::Log::Error("HandAnimated.Enable: no target for \"{0}\".", gameObject().Path());
        return;
    }
    // The anchored position below places the hand; a kept world position would only be taken
    // back into it by the next layout pass and move the hand off its target.
    transform().SetParent(parent, false);
    // A local scale of 1 drops any scale the hand had before, so it follows that of the new
    // parent.
    transform().SetLocalScale(glm::vec3(1.0f));
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) rect->SetAnchoredPosition(anchoredPosition);
}

void HandAnimated::Disable() {
    Hide();
    if (engine::ui::Image* image = _handImage.Get()) image->SetEnabled(false);
}

void HandAnimated::KillTweens() {
    _tweenPos.Kill(false);
    _tweenSize.Kill(false);
}

void HandAnimated::OnDestroy() { KillTweens(); }
