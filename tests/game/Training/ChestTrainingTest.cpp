/*
 * Plays the lobby's tutorial steps by tapping, and checks along the way where the hand points,
 * which controls can be reached and what is stored. Each test boots from a prepared save. The
 * chest step goes from the chest to the equip button until the Boots come, then to the battle
 * button; the drop chance step ends on its press and hands over to the free upgrade step. Progress
 * is read as a bit mask.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Lobby/Chest/ChestDropChance.h"
#include "Training/ChestTraining.h"
#include "Training/HandAnimated.h"
#include "Training/Training.h"
#include "UI/DropChancePanel.h"
#include "Veskar/AdsManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "support/LobbyFixture.h"

namespace {
class LobbyTrainingTest : public LobbyFixture {
protected:
    static constexpr const char* ChestPopup = "Game/PopupCanvas/ChestTrainingPopup";
    static constexpr const char* DropPopup = "Game/PopupCanvas/DropChanceTrainingPopup";
    static constexpr const char* UpgradePopup = "Game/PopupCanvas/FreeUpgradeTrainingPopup";
    static constexpr const char* PanelPopup = "Game/PopupCanvas/DropChancePopup";
    static constexpr const char* ChestButton = "Game/LobbyCanvas/ChestButton";
    static constexpr const char* ChanceButton = "Game/LobbyCanvas/DropChanceButton";
    static constexpr const char* BattleButton = "Game/LobbyCanvas/BattleButton";
    std::string EquipPath() const { return Compare()->equipButton->gameObject().Path(); }
    // The object a shown tutorial hand hangs under ("" when none shows). The CHANCE button's own
    // hint hand is not a tutorial's.
    std::string HandTarget() {
        for (HandAnimated* hand : scene->FindObjectsOfType<HandAnimated>()) {
            if (hand->gameObject().IsDestroyed() || !hand->gameObject().ActiveInHierarchy()) continue;
            const std::string parent = hand->transform().Parent()->gameObject().Path();
            // Without the drop chance popup, a hand on CHANCE is only that hint, so the search
            // goes on to the next hand.
            if (parent == ChanceButton && !Shown(DropPopup)) continue;
            return parent;
        }
        return "";
    }
    // The lobby's own controls that a finger can reach now.
    std::vector<std::string> LobbyTappable() {
        std::vector<std::string> lobby;
        // rfind with start 0 can match only at the beginning, so this keeps paths that start with
        // the prefix and drops the controls of the popups.
        for (const std::string& p : engine::ui::Automation(*scene).ListTappable())
            if (p.rfind("Game/LobbyCanvas/", 0) == 0) lobby.push_back(p);
        return lobby;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* o = scene->Find(path);
        return o && !o->IsDestroyed() && o->ActiveInHierarchy();
    }
    // Gives -1 when no progress is stored, which keeps that case apart from a stored mask of 0.
    int Mask() { return File().GetInt("trainingProgress", -1); }
    // Lists the step names in the order of the records; std::get throws if a step_name is not
    // text.
    std::vector<std::string> TutorialSteps() {
        std::vector<std::string> steps;
        for (const auto& r : AnalyticsRecords())
            if (r.name == "tutorial")
                for (const auto& [k, v] : r.parameters)
                    if (k == "step_name") steps.push_back(std::get<std::string>(v));
        return steps;
    }
};
}  // namespace

TEST_F(LobbyTrainingTest, ChestStepPointsAtChestThenEquipUntilTheBootsThenAtBattle) {
    BootFrom("tutorial_chest.json");
    ASSERT_TRUE(Shown(ChestPopup));
    EXPECT_EQ(HandTarget(), ChestButton);
    EXPECT_EQ(LobbyTappable(), std::vector<std::string>{ChestButton});
    // Looks the text up anew on each call, since the caption changes while the step runs.
    auto caption = [&] { return scene->Find(std::string(ChestPopup) + "/Caption")->GetComponent<engine::ui::Text>()->GetText(); };
    EXPECT_EQ(caption(), "OPEN THE CHEST AND EQUIP YOUR GEAR");
    // Six chests are needed: the first five give other items and send the hand back, the sixth
    // gives the Boots that end the step.
    for (int chest = 1; chest <= 6; ++chest) {
        SCOPED_TRACE(chest);
        Tap(ChestButton);
        EXPECT_EQ(HandTarget(), "") << "hidden while the chest opens";
        EXPECT_TRUE(LobbyTappable().empty());
        // 150 frames, 2.5 s at sixty a second, let the opening finish and the compare popup
        // appear.
        Frames(150);
        EXPECT_EQ(HandTarget(), EquipPath());
        const auto all = engine::ui::Automation(*scene).ListTappable();
        EXPECT_EQ(all, std::vector<std::string>{EquipPath()}) << "only EQUIP of the compare popup";
        // Moved far into the past so that the later check within 0.1 passes only if equipping the
        // Boots sets it again.
        if (chest == 6) Veskar::AdsManager::Instance().LastInterShown = -100.0;
        Tap(EquipPath());
        if (chest < 6) {
            EXPECT_EQ(HandTarget(), ChestButton) << "a non-Boots item sends the hand back to the chest";
            EXPECT_EQ(LobbyTappable(), std::vector<std::string>{ChestButton});
            EXPECT_FALSE(refs.training->IsTrainingComplete(TrainingType::ChestTraining));
        }
    }
    EXPECT_EQ(Opener()->lastGeneratedItem.Type, ItemType::Boots);
    // 19 is 16 + 2 + 1; an unfinished chest step leaves 17, so this step is the bit worth 2.
    EXPECT_EQ(Mask(), 19);
    EXPECT_EQ(TutorialSteps(), std::vector<std::string>{"ChestTraining"});
    EXPECT_NEAR(Veskar::AdsManager::Instance().LastInterShown, engine::Time::GameTime(), 0.1)
        << "the interstitial cooldown restarts at the Boots";
    EXPECT_EQ(HandTarget(), BattleButton);
    EXPECT_EQ(LobbyTappable(), std::vector<std::string>{BattleButton});
    EXPECT_EQ(caption(), ChestTraining::BattleCaption) << "the caption asks for what the hand points at";
    Tap(BattleButton);
    EXPECT_EQ(GameManager::GameMode, GameMode::Battle);
    EXPECT_EQ(scene->Find(ChestPopup), nullptr);
    EXPECT_TRUE(scene->FindObjectsOfType<ChestTraining>().empty());
    // Nothing of the step stays on the controls: no lifted canvas, no tutorial hand.
    for (const char* control : {ChestButton, BattleButton})
        EXPECT_EQ(scene->Find(control)->GetComponent<engine::ui::Canvas>(), nullptr) << control;
    EXPECT_EQ(Compare()->equipButton->gameObject().GetComponent<engine::ui::Canvas>(), nullptr);
}

TEST_F(LobbyTrainingTest, AChestStepLeftUnfinishedComesBackFromItsStartAfterARestart) {
    BootFrom("tutorial_chest.json");
    OpenChest();
    Tap(EquipPath());
    EXPECT_EQ(Opener()->lastGeneratedItem.Type, ItemType::Head);
    // The flush puts the equipped Head in the file, which is where the restart below gets its
    // state from.
    ASSERT_TRUE(File().Flush());
    BootToFirstMode();
    ASSERT_TRUE(Shown(ChestPopup));
    EXPECT_EQ(Mask(), 17);
    EXPECT_EQ(HandTarget(), ChestButton);
    EXPECT_EQ(LobbyTappable(), std::vector<std::string>{ChestButton});
    OpenChest();
    EXPECT_EQ(Opener()->lastGeneratedItem.Type, ItemType::Torso) << "the equipped Head is kept";
    EXPECT_EQ(HandTarget(), EquipPath());
}

TEST_F(LobbyTrainingTest, DropChanceStepEndsOnThePressAndThePanelShowsOnceItCloses) {
    BootFrom("tutorial_drop.json");
    ASSERT_TRUE(Shown(DropPopup));
    EXPECT_EQ(HandTarget(), ChanceButton);
    EXPECT_EQ(LobbyTappable(), std::vector<std::string>{ChanceButton});
    EXPECT_FALSE(Shown(PanelPopup));

    Tap(ChanceButton);
    // 23 is 19 + 4, so the drop chance step is the bit worth 4.
    EXPECT_EQ(Mask(), 23);
    EXPECT_EQ(TutorialSteps(), std::vector<std::string>{"DropChanceTraining"});
    EXPECT_EQ(scene->Find(DropPopup), nullptr);
    EXPECT_EQ(scene->Find(ChanceButton)->GetComponent<engine::ui::Canvas>(), nullptr) << "CHANCE drops back";
    // The panel that waited behind the step, with the free-upgrade step over it.
    ASSERT_TRUE(Shown(PanelPopup));
    EXPECT_TRUE(Shown(UpgradePopup));
    // The hint hand on CHANCE is no longer counted, because the drop chance popup is gone, so the
    // hand found here belongs to the upgrade step.
    EXPECT_EQ(HandTarget(), std::string(PanelPopup) + "/Panel/RootUpgrade/UpgradeButton");
}
