/*
 * Runs the end-of-battle popup from opening to claim. Activate lets the subclass set the ad
 * placement, builds the reward icons, starts the pop-in and connects the buttons. End and continue
 * go straight to the subclass's EndButtonClicked, while the ad button passes through the ad viewer
 * and reaches ClaimReward with the ad multiplier. Claim is the shared last step: _claimed lets it
 * pay once, and it then closes the popup.
 */
#include "UI/BattleEndPanel.h"

#include "Audio/AudioManager.h"
#include "Battle/CollectibleInventory.h"
#include "Battle/CollectibleUI.h"
#include "GlobalEventManager.h"
#include "Rewards/RewardedAdViewer.h"
#include "ScriptableObject/Icons.h"
#include "SharedData.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"

void BattleEndPanel::Activate() {
    SetPlacement();
    CreateCollectibleRewards();
    AnimateObjects();
    if (auto* b = endButton.Get()) _endToken = b->onClick.AddListener([this] { EndButtonClicked(); });
    if (auto* b = adButton.Get()) _adToken = b->onClick.AddListener([this] { OnAdClicked(); });
    if (auto* b = continueButton.Get()) _continueToken = b->onClick.AddListener([this] { EndButtonClicked(); });
}

void BattleEndPanel::CreateCollectibleRewards() {
    _canClaim = false;
    CollectibleInventory* store = CollectibleInventory::Instance.Get();
    if (auto* label = areaNameTMP.Get()) label->SetText(store ? store->CurrentAreaName() : std::string());
    // With no store the loop does not run, so _canClaim stays false and the no-reward group is
    // shown.
    for (int i = 0; i < CollectibleTypeCount && store; ++i) {
        int count = store->GetCalculatedCollectedItemCount(CollectibleType(i));
        if (count <= 0) continue;
        CreateRewardIcon(CollectibleType(i), count);
        _canClaim = true;
    }
    ShowClaimGroup(_canClaim);
}

void BattleEndPanel::CreateRewardIcon(CollectibleType type, int count) {
    engine::GameObject* group = _rootGroup.Get();
    if (!group || !engine::Scene::HasTemplate(_collectibleRewardPrefab)) {
        engine::Log::Error("BattleEndPanel.CreateRewardIcon: no reward icon template \"{0}\" or icon row.",
                           _collectibleRewardPrefab);
        return;
    }
    engine::GameObject* icon = GetScene().Instantiate(_collectibleRewardPrefab, &group->transform());
    CollectibleUI* ui = icon ? icon->GetComponent<CollectibleUI>() : nullptr;
    // A template without a CollectibleUI leaves its icon in the row, unnamed and without a count.
    if (!ui) return;
    icon->SetName(ToString(type));  // one path per reward, so a test can read each value
    Icons* icons = _icons.Get();
    ui->Set(icons ? icons->GetCollectibleSprite(type) : nullptr, count);
}

void BattleEndPanel::ShowClaimGroup(bool canClaim) {
    if (auto* g = _canClaimGameobject.Get()) g->SetActive(canClaim);
    if (auto* g = _noRewardGameobject.Get()) g->SetActive(!canClaim);
}

void BattleEndPanel::AnimateObjects() {
    _sequence.Kill();
    _sequence = engine::Sequence::Create(GetScene());
    engine::GameObject* parts[3] = {_firstObject.Get(), _secondObject.Get(), _thirdObject.Get()};
    // The parts are shrunk up front, in a loop of their own; otherwise the second and third would
    // stand at full size while they wait for their turn.
    for (int i = 0; i < 3; ++i) {
        if (!parts[i]) continue;
        parts[i]->transform().SetLocalScale(glm::vec3(0.0f));
    }
    // With the default 0.5 s for both times, the parts start at 0, 1 and 2 s and the last one ends
    // at 2.5 s. A missing part is replaced by a pause of the same length, so the parts after it
    // keep their timing.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) _sequence.AppendInterval(_delayBetweenObjects);
        if (parts[i])
            _sequence.Append(engine::Tween::Scale(parts[i]->transform(), 1.0f, _duration).SetEase(engine::Ease::OutBack));
        else
            _sequence.AppendInterval(_duration);
    }
    _sequence.SetLink(gameObject());
}

void BattleEndPanel::PlayClick() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void BattleEndPanel::OnAdClicked() {
    if (_claimed) return;
    InteractableButtons(false);
    // Captured in place of a raw pointer, because the viewer may answer when the panel no longer
    // exists.
    engine::Handle<BattleEndPanel> self(this);
    auto callback = [self](bool success) {
        BattleEndPanel* panel = self.Get();
        // An answer that comes after the claim (or the panel) is gone changes nothing.
        if (!panel || panel->_claimed) return;
        panel->InteractableButtons(true);
        if (!success) {
            engine::Log::Info("Пользователь закрыл рекламу или произошла ошибка");
            return;
        }
        engine::Log::Info("Пользователь успешно посмотрел рекламу!");
        panel->SuccessReward();
    };
    // With no viewer the callback runs at once as a failure, which unlocks the buttons again and
    // pays nothing.
    if (RewardedAdViewer* viewer = RewardedAdViewer::Instance.Get())
        viewer->ShowRewardedAd(callback, Placement);
    else
        callback(false);
    PlayClick();
}

void BattleEndPanel::SuccessReward() { ClaimReward(SharedData::ClaimAdMultiplier); }

void BattleEndPanel::InteractableButtons(bool value) {
    if (auto* b = endButton.Get()) b->SetInteractable(value);
    if (auto* b = adButton.Get()) b->SetInteractable(value);
}

// Pays first and raises the events afterwards, so their listeners run with the rewards already
// claimed. resultEvent is called without a check and must not be null.
void BattleEndPanel::Claim(int multiplier, void (*resultEvent)()) {
    if (_claimed || IsDestroyed()) return;
    // Set before the calls below, so that a second claim started from inside one of them returns
    // at once.
    _claimed = true;
    if (CollectibleInventory* store = CollectibleInventory::Instance.Get()) store->ClaimRewards(multiplier);
    resultEvent();
    GlobalEventManager::BattleReturnToLobbyButtonClicked();
    DestroyPopup();
}

// Removes by token just what Activate added, so other listeners on the same buttons stay
// connected.
void BattleEndPanel::RemoveButtonListeners() {
    if (auto* b = endButton.Get()) b->onClick.RemoveListener(_endToken);
    if (auto* b = adButton.Get()) b->onClick.RemoveListener(_adToken);
    if (auto* b = continueButton.Get()) b->onClick.RemoveListener(_continueToken);
    _endToken = _adToken = _continueToken = {};
}

void BattleEndPanel::DestroyPopup() {
    if (IsDestroyed()) return;
    RemoveButtonListeners();
    _sequence.Kill();
    if (_onClose.ListenerCount() > 0) _onClose.Invoke();
    GetScene().Destroy(&gameObject());
}

// Covers an object destroyed by another path than DestroyPopup; OnClose is not raised here.
void BattleEndPanel::OnDestroy() {
    RemoveButtonListeners();
    _sequence.Kill();
}
