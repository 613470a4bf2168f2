#include "UI/BattleEndPanel.h"

#include "Audio/AudioManager.h"
#include "Battle/CollectibleInventory.h"
#include "GlobalEventManager.h"
#include "UI/GameOverPanel.h"
#include "UI/UIBuilder.h"
#include "UI/VictoryPanel.h"
#include "engine/core/Scene.h"

using engine::GameObject;
namespace ui = engine::ui;

void BattleEndPanel::Activate() {
    if (ui::Text* label = areaNameTMP.Get())
        if (CollectibleInventory* store = CollectibleInventory::Instance.Get()) label->SetText(store->CurrentAreaName());
    if (ui::Button* button = endButton.Get(); button && !_wired) {
        button->onClick.AddListener(this, &BattleEndPanel::EndButtonClicked);
        _wired = true;
    }
}

void BattleEndPanel::EndButtonClicked() {
    ClaimReward(1);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void BattleEndPanel::ClaimReward(int multiplier) {
    // The claim destroys the panel; a second press in the same frame must not pay again.
    if (_claimed) return;
    _claimed = true;
    if (CollectibleInventory* store = CollectibleInventory::Instance.Get()) store->ClaimRewards(multiplier);
    RaiseResult();
    GlobalEventManager::BattleReturnToLobbyButtonClicked();
    DestroyPopup();
}

void BattleEndPanel::DestroyPopup() {
    _onClose.Invoke();
    if (!gameObject().IsDestroyed()) GetScene().Destroy(&gameObject());
}

void BattleEndPanel::OnDestroy() {
    if (ui::Button* button = endButton.Get()) button->onClick.RemoveListener(this, &BattleEndPanel::EndButtonClicked);
}

namespace {
template <class Panel>
GameObject* BuildPanel(engine::Scene& scene, engine::Transform* parent, const char* name, const char* title,
                       const engine::Color& titleColor) {
    nlohmann::json noStyles = nlohmann::json::object();
    UIBuilder b(scene, noStyles);
    ui::Image* backdrop = b.Image(parent, name, "", engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    UIBuilder::RectOf(&backdrop->gameObject())->Stretch();
    ui::Image* panel = b.Image(&backdrop->transform(), "Panel", "", engine::Color(0.16f, 0.19f, 0.26f, 1.0f));
    UIBuilder::RectOf(&panel->gameObject())->SetSizeDelta({440.0f, 360.0f});
    ui::Text* titleText = b.Label(&panel->transform(), "Title", "", title, 48.0f);
    titleText->bold = true;
    titleText->color = titleColor;
    UIBuilder::RectOf(&titleText->gameObject())->SetSizeDelta({420.0f, 70.0f});
    UIBuilder::RectOf(&titleText->gameObject())->SetAnchoredPosition({0.0f, 110.0f});
    ui::Text* area = b.Label(&panel->transform(), "AreaName", "", "", 30.0f);
    UIBuilder::RectOf(&area->gameObject())->SetSizeDelta({420.0f, 50.0f});
    UIBuilder::RectOf(&area->gameObject())->SetAnchoredPosition({0.0f, 30.0f});
    ui::Button* claim = b.Button(&panel->transform(), "ClaimButton", "", engine::Color(0.9f, 0.64f, 0.1f, 1.0f));
    UIBuilder::RectOf(&claim->gameObject())->SetSizeDelta({260.0f, 90.0f});
    UIBuilder::RectOf(&claim->gameObject())->SetAnchoredPosition({0.0f, -100.0f});
    ui::Text* label = b.Label(&claim->transform(), "Label", "", "CLAIM", 36.0f);
    label->bold = true;
    UIBuilder::RectOf(&label->gameObject())->Stretch();
    auto* component = backdrop->gameObject().AddComponent<Panel>();
    component->endButton = claim;
    component->areaNameTMP = area;
    return &backdrop->gameObject();
}
}  // namespace

void BattleEndPanel::RegisterStandInTemplates() {
    if (!engine::Scene::HasTemplate("Popup/Victory"))
        engine::Scene::RegisterTemplate("Popup/Victory", [](engine::Scene& s, engine::Transform* p) {
            return BuildPanel<VictoryPanel>(s, p, "VictoryPopup", "VICTORY", engine::Color(1.0f, 0.82f, 0.25f, 1.0f));
        });
    if (!engine::Scene::HasTemplate("Popup/GameOver"))
        engine::Scene::RegisterTemplate("Popup/GameOver", [](engine::Scene& s, engine::Transform* p) {
            return BuildPanel<GameOverPanel>(s, p, "GameOverPopup", "GAME OVER", engine::Color(1.0f, 0.3f, 0.25f, 1.0f));
        });
}
