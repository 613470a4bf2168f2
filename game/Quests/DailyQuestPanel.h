#pragma once
// The daily-quest popup: one row per quest, the reset countdown and the completed count. It
// closes itself when the quests reset while it is open.
#include <string>
#include <vector>

#include "UI/IPopup.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class Bank;
class QuestManager;
class QuestUI;

class DailyQuestPanel : public engine::Component, public IPopup {
public:
    struct Widgets {
        engine::Transform* contentParent = nullptr;
        std::string questProgressPrefab;  // the row template's name
        engine::ui::Text* dailyTimer = nullptr;
        engine::ui::Text* availableQuestsTMP = nullptr;
        engine::ui::Button* closeButton = nullptr;
    };
    void SetWidgets(const Widgets& widgets);

    void Init(QuestManager* questManager, Bank* bank);

    engine::Event<>& OnClose() override { return _onClose; }
    void Activate() override {}
    void DestroyPopup() override;

    const std::vector<engine::Handle<QuestUI>>& Rows() const { return _questUI; }

private:
    void OnTimerUpdate();
    void OnCloseClicked();

    engine::Handle<engine::GameObject> _contentParent;
    std::string _questProgressPrefab;
    engine::Handle<engine::ui::Text> _dailyTimer, _availableQuestsTMP;
    engine::Handle<engine::ui::Button> closeButton;
    engine::Handle<QuestManager> _questManager;
    std::vector<engine::Handle<QuestUI>> _questUI;
    engine::Event<> _onClose;
    bool _listening = false;
};
