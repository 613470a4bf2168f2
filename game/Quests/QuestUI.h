/*
 * Declares a row that refers to its widgets through handles and shares ownership of the quest it
 * shows. SetWidgets has to run before Init, because Init fills whatever widgets are set at that
 * moment and passes over empty ones.
 */
#pragma once
// One row of the daily-quest popup: name, progress bar and count, reward and the claim button.
#include <memory>

#include "Quests/Quest.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Bank;

class QuestUI : public engine::Component {
public:
    // Plain pointers for handing the widgets over; a member left null simply leaves that part of
    // the row out.
    struct Widgets {
        engine::ui::Text* questName = nullptr;
        engine::ui::Text* progressAmount = nullptr;
        engine::ui::Text* reward = nullptr;
        engine::ui::Slider* slider = nullptr;
        engine::GameObject* hideFrame = nullptr;
        engine::ui::Button* claimButton = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    void Init(std::shared_ptr<Quest> quest, Bank* bank);
    void OnClickClaim();

    const std::shared_ptr<Quest>& GetQuest() const { return _quest; }
    engine::ui::Button* ClaimButton() const { return claimButton.Get(); }

    void OnDestroy() override;

private:
    engine::Handle<engine::ui::Text> _questName, _progressAmount, _reward;
    engine::Handle<engine::ui::Slider> _slider;
    engine::Handle<engine::GameObject> _hideFrame;
    engine::Handle<engine::ui::Button> claimButton;
    // Shared, so the quest outlives its removal from the manager's list while a row shows it.
    std::shared_ptr<Quest> _quest;
    engine::Handle<Bank> _bank;
    // Set while the claim listener is registered.
    engine::EventToken _claimToken;
};
