/*
 * Shows the values of a ChestDropChance model and passes button presses on to it. The order of
 * calls is SetWidgets, then Init to attach the listeners, then Activate to fill in the values;
 * DestroyPopup detaches everything again. After that, the model's timer events and successful
 * upgrade presses drive the refreshes. Widgets and the model are held through handles and checked
 * at each use, so a missing one is skipped.
 */
#include "UI/DropChancePanel.h"

#include <fmt/format.h>

#include "Audio/AudioManager.h"
#include "Item/ItemGenerator.h"
#include "Lobby/Chest/ChestDropChance.h"
#include "Rewards/RewardedAdViewer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
void PlaySound(Sound sound) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(sound, false);
}
void SetText(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

void DropChancePanel::SetWidgets(const Widgets& w) {
    // Must run before Init, which reads the button handles once to attach its listeners; a button
    // set later would stay without one.
    for (size_t i = 0; i < _chanceTMP.size(); ++i) _chanceTMP[i] = w.chances[i];
    _timerTMP = w.timer;
    _priceTMP = w.price;
    _upgradeLvlTMP = w.upgradeLevel;
    _priceInstantUpgradeTMP = w.priceInstantUpgrade;
    _adSkipTimeText = w.adSkipTime;
    _rootUpgrade = w.rootUpgrade;
    _rootUpgradeInProcess = w.rootUpgradeInProcess;
    upgradeButton = w.upgradeButton;
    closeButton = w.closeButton;
    adButton = w.adButton;
    payButton = w.payButton;
}

std::string DropChancePanel::FormatChance(double chance) {
    // Three decimals are printed and then trimmed from the right: 0.0249 goes "2.490" to "2.49",
    // and 0.5 goes "50.000" to "50." to "50". Trimming zeros stops at the point, so the zeros of
    // "100" survive.
    std::string text = fmt::format("{:.3f}", chance * 100.0);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative chance prints as "-0.000" and trims to "-0", which is shown as plain zero.
    if (text == "-0" || text.empty()) text = "0";
    return text + "%";
}

const char* DropChancePanel::AdSkipText(int t) {
    // The limits are exclusive: 359 seconds gives "INSTANT UPGRADE", 360 gives "SKIP 5 MIN", 1860
    // gives "SKIP 10 MIN" and 3660 gives "REDUCE TIME". This picks a label only and shortens
    // nothing.
    if (t < 360) return "INSTANT UPGRADE";
    if (t < 1860) return "SKIP 5 MIN";
    if (t < 3660) return "SKIP 10 MIN";
    return "REDUCE TIME";
}

std::array<std::string, RarityCount> DropChancePanel::ChanceTexts(int chestLevel, const ItemProbabilitySettings& settings) {
    std::array<double, RarityCount> odds = ItemGenerator::RarityOdds(chestLevel, settings);
    std::array<std::string, RarityCount> texts;
    // Each chance is rounded by itself, so the five shown values need not add up to exactly 100%.
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = FormatChance(odds[i]);
    return texts;
}

void DropChancePanel::Init(ChestDropChance* chestDropChance) {
    // A second pass would attach every listener twice, and one press would then run its handler
    // twice. A call with a null model leaves the flag unset, so Init can be called again with a
    // real one.
    if (_listening) {
        engine::Log::Error("DropChancePanel.Init: called a second time; ignored.");
        return;
    }
    _dropChance = chestDropChance;
    if (!chestDropChance) {
        engine::Log::Error("DropChancePanel.Init: no drop-chance model; the panel shows nothing.");
        return;
    }
    _listening = true;
    // Both halves are switched on here; UpdateInterface, reached through Activate, then leaves
    // just one of them active.
    if (engine::GameObject* r = _rootUpgrade.Get()) r->SetActive(true);
    if (engine::GameObject* r = _rootUpgradeInProcess.Get()) r->SetActive(true);
    if (auto* b = upgradeButton.Get()) _buttonListeners[0] = b->onClick.AddListener(this, &DropChancePanel::OnClickUpgrade);
    if (auto* b = closeButton.Get()) _buttonListeners[1] = b->onClick.AddListener(this, &DropChancePanel::OnClickClose);
    if (auto* b = adButton.Get()) _buttonListeners[2] = b->onClick.AddListener(this, &DropChancePanel::OnClickAd);
    if (auto* b = payButton.Get()) _buttonListeners[3] = b->onClick.AddListener(this, &DropChancePanel::OnClickPay);
    chestDropChance->onTimerFinished.AddListener(this, &DropChancePanel::OnTimerFinished);
    chestDropChance->onTimerUpdate.AddListener(this, &DropChancePanel::OnTimerUpdate);
}

void DropChancePanel::DestroyPopup() {
    if (IsDestroyed()) return;  // a second press in the same frame
    // Same order as the token slots filled in Init: 0 upgrade, 1 close, 2 ad, 3 pay. A different
    // order would hand a button another button's token.
    engine::ui::Button* buttons[] = {upgradeButton.Get(), closeButton.Get(), adButton.Get(), payButton.Get()};
    for (size_t i = 0; i < 4; ++i)
        if (buttons[i]) buttons[i]->onClick.RemoveListener(_buttonListeners[i]);
    // The model can outlive the panel, so its events must let go of the panel before the panel is
    // destroyed.
    if (ChestDropChance* model = _dropChance.Get()) {
        model->onTimerFinished.RemoveListener(this, &DropChancePanel::OnTimerFinished);
        model->onTimerUpdate.RemoveListener(this, &DropChancePanel::OnTimerUpdate);
    }
    _listening = false;
    // Close listeners run before the destroy request, while the panel still exists.
    _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}

void DropChancePanel::UpdateInterface() {
    ChestDropChance* model = _dropChance.Get();
    if (!model) return;
    if (auto* b = upgradeButton.Get()) b->SetInteractable(model->CanBuyUpgrade());
    UpdateProbabilityText();
    SetText(_priceTMP, std::to_string(model->Cost()));
    SetText(_priceInstantUpgradeTMP, std::to_string(model->CostInstantUpgrade()));
    SetText(_upgradeLvlTMP, fmt::format("UPGRADE LV. {0}", model->ProbabilityLevel()));
    SetText(_timerTMP, model->UpdateTime());
    UpdateAdSkipText();
    // One model flag drives both roots in opposite directions, so the offer and the countdown are
    // never shown together after a refresh.
    const bool idle = model->Interactable();
    if (engine::GameObject* r = _rootUpgrade.Get()) r->SetActive(idle);
    if (engine::GameObject* r = _rootUpgradeInProcess.Get()) r->SetActive(!idle);
}

void DropChancePanel::UpdateProbabilityText() {
    ChestDropChance* model = _dropChance.Get();
    if (!model) return;
    std::array<std::string, RarityCount> texts = ChanceTexts(model->ChestLevel(), model->ProbabilitySettings());
    for (size_t i = 0; i < texts.size(); ++i) SetText(_chanceTMP[i], texts[i]);
}

void DropChancePanel::UpdateAdSkipText() {
    if (ChestDropChance* model = _dropChance.Get()) SetText(_adSkipTimeText, AdSkipText(model->CalculateTotalUpgradeTimeInSec()));
}

void DropChancePanel::SetButtonsInteractable(bool on) {
    for (auto* b : {payButton.Get(), adButton.Get(), upgradeButton.Get(), closeButton.Get()})
        if (b) b->SetInteractable(on);
}

void DropChancePanel::OnTimerUpdate() {
    ChestDropChance* model = _dropChance.Get();
    if (!model) return;
    // A tick rewrites just the countdown and the ad label instead of refreshing the whole panel.
    SetText(_timerTMP, model->UpdateTime());
    UpdateAdSkipText();
}

void DropChancePanel::OnTimerFinished() {
    ChestDropChance* model = _dropChance.Get();
    if (!model) return;
    if (auto* b = upgradeButton.Get()) b->SetInteractable(model->CanBuyUpgrade());
    UpdateInterface();
}

void DropChancePanel::OnClickUpgrade() {
    ChestDropChance* model = _dropChance.Get();
    // The model both decides and performs the upgrade; its false result, or a missing model, leads
    // to the fail sound with the panel unchanged.
    if (model && model->UpgradeProbabilityLevel()) {
        UpdateInterface();
        PlaySound(Sound::ButtonClick);
    } else {
        PlaySound(Sound::ButtonClickFail);
    }
}

void DropChancePanel::OnClickPay() {
    ChestDropChance* model = _dropChance.Get();
    // Two steps: the model takes the payment, and only if that succeeds is the reward granted. The
    // panel is not refreshed here and follows the model's events instead.
    if (model && model->PayInstantUpgrade()) {
        model->SuccessRewardPay();
        PlaySound(Sound::ButtonClick);
    } else {
        PlaySound(Sound::ButtonClickFail);
    }
}

void DropChancePanel::OnClickAd() {
    RewardedAdViewer* viewer = RewardedAdViewer::Instance.Get();
    if (!viewer) {
        engine::Log::Error("DropChancePanel.OnClickAd: the rewarded-ad viewer is not running.");
        PlaySound(Sound::ButtonClickFail);
        return;
    }
    // CLOSE is disabled as well, so the player cannot dismiss the panel by its button while the ad
    // result is pending.
    SetButtonsInteractable(false);
    // The callback may come after the panel is gone, so it captures a handle, which then yields
    // null, rather than a raw pointer.
    engine::Handle<DropChancePanel> self(this);
    viewer->ShowRewardedAd(
        [self](bool success) {
            DropChancePanel* panel = self.Get();
            if (!panel) return;  // closed while the ad was on screen
            // Done before looking at the result, so a cancelled or failed ad also gives the
            // buttons back.
            panel->SetButtonsInteractable(true);
            // UPGRADE keeps the rule of every refresh: it reacts only when affordable.
            if (ChestDropChance* model = panel->_dropChance.Get())
                if (auto* b = panel->upgradeButton.Get()) b->SetInteractable(model->CanBuyUpgrade());
            if (!success) {
                engine::Log::Info("Пользователь закрыл рекламу или произошла ошибка");
                return;
            }
            engine::Log::Info("Пользователь успешно посмотрел рекламу!");
            panel->SuccessRewardAd();
        },
        Placement);
    PlaySound(Sound::ButtonClick);
}

void DropChancePanel::OnClickClose() {
    PlaySound(Sound::ButtonClick);
    DestroyPopup();
}

void DropChancePanel::SuccessRewardPay() {
    if (ChestDropChance* model = _dropChance.Get()) model->SuccessRewardPay();
}

void DropChancePanel::SuccessRewardAd() {
    if (ChestDropChance* model = _dropChance.Get()) model->SuccessRewardAd();
}
