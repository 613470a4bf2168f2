/*
 * Holds a callback back until the terms are accepted. Run reads the stored preference and either
 * calls back straight away or puts the terms panel on a canvas and listens to it; HandleAccepted
 * then stores the acceptance, removes the panel and calls back. The waiting callback, the panel
 * handle and the listener token are the state these steps share.
 */
#include "Veskar/TermsConsent.h"

#include "Veskar/TermsPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/DevicePrefs.h"
#include "engine/ui/Canvas.h"

namespace Veskar {

namespace {
// The topmost screen canvas, so that the panel shows above whatever else is up.
engine::Transform* FindCanvas(engine::Scene& scene) {
    auto roots = engine::ui::Canvas::EnabledRoots(scene);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        if ((*it)->renderMode == engine::ui::RenderMode::ScreenSpaceOverlay) return &(*it)->transform();
    return nullptr;
}

TermsConsent::CanvasFinder& Finder() {
    static TermsConsent::CanvasFinder finder = &FindCanvas;
    return finder;
}
}  // namespace

// An empty finder restores the default search, so the stored function can be called without a
// check.
void TermsConsent::SetCanvasFinder(CanvasFinder finder) { Finder() = finder ? std::move(finder) : CanvasFinder(&FindCanvas); }

void TermsConsent::Run(std::function<void()> onAccepted) {
    if (engine::DevicePrefs::GetInt(UserAcceptTermsKey, 0) != 0) {
        if (onAccepted) onAccepted();
        return;
    }
    // Stored before the panel check, so a second Run swaps the callback while the panel already
    // shown stays in use.
    _onAccepted = std::move(onAccepted);
    if (_panel) return;
    engine::Transform* canvas = Finder()(GetScene());
    if (!canvas) {
        engine::Log::Error("Veskar: Unable to find proper canvas for Terms panel!");
        return;
    }
    TermsPanel::RegisterTemplate();
    engine::GameObject* object = GetScene().Instantiate(PanelTemplate, canvas);
    TermsPanel* panel = object ? object->GetComponent<TermsPanel>() : nullptr;
    if (!panel) {
        engine::Log::Error("TermsConsent.Run: the template \"{0}\" made no terms panel.", PanelTemplate);
        return;
    }
    _panel = panel;
    // The listener holds a handle instead of a raw pointer, so it does nothing once this component
    // is gone.
    _acceptToken = panel->OnAccept.AddListener([self = engine::Handle<TermsConsent>(this)] {
        if (TermsConsent* consent = self.Get()) consent->HandleAccepted();
    });
}

TermsPanel* TermsConsent::Panel() const { return _panel.Get(); }

void TermsConsent::HandleAccepted() {
    engine::DevicePrefs::SetInt(UserAcceptTermsKey, 1);
    if (TermsPanel* panel = _panel.Get()) {
        panel->OnAccept.RemoveListener(_acceptToken);
        GetScene().Destroy(&panel->gameObject());
    }
    _panel.Reset();
    // The callback is moved out and the member cleared before the call, so Waiting is false inside
    // it and a Run started from it keeps its own callback.
    std::function<void()> accepted = std::move(_onAccepted);
    _onAccepted = nullptr;
    // The caller tells the service that the user consents and starts it.
    if (accepted) accepted();
}

void TermsConsent::OnDestroy() {
    if (TermsPanel* panel = _panel.Get()) panel->OnAccept.RemoveListener(_acceptToken);
}

}  // namespace Veskar
