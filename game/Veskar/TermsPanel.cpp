#include "Veskar/TermsPanel.h"

#include "Veskar/TermsConsent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Veskar {

void TermsPanel::Accept() {
    if (_accepted) return;  // one press is one acceptance
    _accepted = true;
    OnAccept.Invoke();
}

engine::GameObject* TermsPanel::Build(engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* panel = scene.CreateGameObject(TermsConsent::PanelTemplate, parent);
    panel->AddComponent<TermsPanel>();
    return panel;
}

void TermsPanel::RegisterTemplate() {
    if (!engine::Scene::HasTemplate(TermsConsent::PanelTemplate)) engine::Scene::RegisterTemplate(TermsConsent::PanelTemplate, &TermsPanel::Build);
}

}  // namespace Veskar
