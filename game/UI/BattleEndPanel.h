#pragma once
// The end panel of a battle, for now a plain stand-in: the title, the area name and one claim
// button. Claiming pays the counted rewards once, raises the result event and the return to the
// lobby, and closes the panel.
#include <string>

#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

class BattleEndPanel : public engine::Component, public IPopup {
public:
    engine::Handle<engine::ui::Button> endButton;  // the object is named "ClaimButton"
    engine::Handle<engine::ui::Text> areaNameTMP;

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override;
    void DestroyPopup() override;
    void OnDestroy() override;

    virtual void EndButtonClicked();
    virtual void ClaimReward(int multiplier);

    // Registers "Popup/Victory" and "Popup/GameOver" unless the real panels are there already.
    static void RegisterStandInTemplates();

protected:
    // The global event of this panel's result.
    virtual void RaiseResult() = 0;

private:
    engine::Event<> _onClose;
    bool _claimed = false;
    bool _wired = false;
};
