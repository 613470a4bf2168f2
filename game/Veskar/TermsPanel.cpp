/*
 * Builds the terms panel in code and reports its acceptance. RegisterTemplate ties Build to the
 * template name, TermsConsent instantiates that template, and a press of the button runs Accept,
 * which raises OnAccept. The object tree is a stretched backdrop, a box within it, and the texts
 * and the button within the box.
 */
#include "Veskar/TermsPanel.h"

#include "Veskar/TermsConsent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Veskar {

void TermsPanel::Accept() {
    if (_accepted) return;  // one press is one acceptance
    // The flag goes up before the event, so a press that arrives while the listeners run is
    // dropped as well.
    _accepted = true;
    OnAccept.Invoke();
}

engine::GameObject* TermsPanel::Build(engine::Scene& scene, engine::Transform* parent) {
    using namespace engine::ui;
    engine::GameObject* panel = scene.CreateGameObject(TermsConsent::PanelTemplate, parent);
    panel->AddComponent<RectTransform>()->Stretch();
    // The dimmed backdrop keeps taps from reaching anything behind the panel.
    panel->AddComponent<Image>(SpriteRef{}, engine::Color(0.0f, 0.0f, 0.0f, 0.7f));

    engine::GameObject* box = scene.CreateGameObject("Box", &panel->transform());
    box->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {460.0f, 420.0f});
    box->AddComponent<Image>(SpriteRef{}, engine::Color(0.15f, 0.18f, 0.25f, 1.0f));

    // Makes a text object under the given parent; pos is its offset, 150 for the title and 20 for
    // the body text.
    auto label = [&](const char* name, engine::GameObject* under, glm::vec2 size, glm::vec2 pos, const char* text, float fontSize) {
        engine::GameObject* o = scene.CreateGameObject(name, &under->transform());
        o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, size, pos);
        o->AddComponent<engine::ui::Text>(text, fontSize);
        return o;
    };
    label("Title", box, {420.0f, 60.0f}, {0.0f, 150.0f}, Title, 34.0f);
    label("Text", box, {420.0f, 200.0f}, {0.0f, 20.0f}, Text, 22.0f);

    engine::GameObject* accept = scene.CreateGameObject("Accept", &box->transform());
    accept->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {260.0f, 80.0f}, {0.0f, -140.0f});
    accept->AddComponent<Image>(SpriteRef{}, engine::Color(0.25f, 0.65f, 0.25f, 1.0f));
    label("Label", accept, {260.0f, 80.0f}, {0.0f, 0.0f}, AcceptLabel, 28.0f);
    auto* button = accept->AddComponent<Button>();
    auto* self = panel->AddComponent<TermsPanel>();
    // The click goes through a handle, so it does nothing once the panel component is destroyed.
    button->onClick.AddListener([h = engine::Handle<TermsPanel>(self)] {
        if (TermsPanel* p = h.Get()) p->Accept();
    });
    return panel;
}

void TermsPanel::RegisterTemplate() {
    // TermsConsent calls this before it instantiates the panel, so a repeated call must leave the
    // existing registration alone.
    if (!engine::Scene::HasTemplate(TermsConsent::PanelTemplate)) engine::Scene::RegisterTemplate(TermsConsent::PanelTemplate, &TermsPanel::Build);
}

}  // namespace Veskar
