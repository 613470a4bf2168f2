#pragma once
// The common base of the victory and game-over popups: the area's name, the rewards counted for
// the battle, and the claim, once or doubled after a rewarded ad, that returns to the lobby.
#include "Battle/CollectibleType.h"
#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

class Icons;

class BattleEndPanel : public engine::Component, public IPopup {
public:
    engine::Handle<engine::ui::Button> endButton;
    engine::Handle<engine::ui::Button> adButton;
    engine::Handle<engine::ui::Button> continueButton;
    engine::Handle<engine::ui::Text> areaNameTMP;
    engine::Handle<Icons> _icons;
    std::string _collectibleRewardPrefab;
    engine::Handle<engine::GameObject> _rootGroup;
    engine::Handle<engine::GameObject> _canClaimGameobject;
    engine::Handle<engine::GameObject> _noRewardGameobject;
    engine::Handle<engine::GameObject> _firstObject, _secondObject, _thirdObject;
    float _duration = 0.5f;
    float _delayBetweenObjects = 0.5f;

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override;
    void DestroyPopup() override;

    virtual void EndButtonClicked() = 0;
    virtual void ClaimReward(int multiplier) = 0;
    virtual void SetPlacement() = 0;

    bool CanClaim() const { return _canClaim; }
    bool Claimed() const { return _claimed; }
    const std::string& GetPlacement() const { return Placement; }

    void OnDestroy() override;

protected:
    virtual void CreateCollectibleRewards();
    // The claim steps shared by both panels: pay, raise the result event, return to the lobby, close.
    // Runs once; every later claim or ad answer is a no-op.
    void Claim(int multiplier, void (*resultEvent)());
    void PlayClick();

    std::string Placement;

private:
    void CreateRewardIcon(CollectibleType type, int count);
    void ShowClaimGroup(bool canClaim);
    void AnimateObjects();
    void OnAdClicked();
    void SuccessReward();
    void InteractableButtons(bool value);
    void RemoveButtonListeners();

    bool _canClaim = false;
    bool _claimed = false;
    engine::Sequence _sequence;
    engine::Event<> _onClose;
    engine::EventToken _endToken, _adToken, _continueToken;
};
