/*
 * Tests popups built from the game's own screen templates: the yes/no question, a backdrop that
 * closes its popup, and the placeholder entries. A UIFactory creates them under a popup canvas,
 * and taps on scene paths drive them. The factory needs its parent and prefabs before the first
 * popup is created, so the fixture sets both.
 */
#include <gtest/gtest.h>

#include "Audio/AudioManager.h"
#include "UI/AreYouSurePanel.h"
#include "UI/ClosePanelOnClick.h"
#include "UI/Screens.h"
#include "UI/UIFactory.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Automation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
// Builds just the popup canvas and the factory, without booting the game. Audio is reset on both
// sides of a test so that sounds don't carry over.
class PanelsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Audio::Reset();
        // Templates are registered under names, so this comes before the canvas and the prefabs
        // are built.
        RegisterScreenTemplates(GAME_DATA_DIR);
        ui::EventSystem::Of(*scene);
        popups = BuildPopupCanvas(*scene, nullptr);
        factory = scene->CreateGameObject("UIFactory")->AddComponent<UIFactory>();
        factory->SetCanvasParent(&popups->transform());
        factory->SetPrefabs(LoadPopupPrefabs(GAME_DATA_DIR));
    }
    void TearDown() override {
        SceneFixture::TearDown();
        Audio::Reset();
    }
    void Tap(const std::string& path) {
        ASSERT_TRUE(ui::Automation(*scene).Tap(path)) << path;
        Frames(3);
    }
    ui::Canvas* popups = nullptr;
    UIFactory* factory = nullptr;
};
}  // namespace

TEST_F(PanelsTest, YesAndNoRunTheirActionAndCloseThePopup) {
    int yes = 0, no = 0;
    auto ask = [&](bool withActions) {
        // The initializer fills the panel in during creation. The two counting actions run later,
        // on a tap, and refer to locals of the test that outlive the popup.
        factory->CreatePopup(PopupsName::AreYouSure, [&, withActions](IPopup* p) {
            auto* panel = dynamic_cast<AreYouSurePanel*>(p);
            ASSERT_NE(panel, nullptr);
            if (withActions) panel->Init("Break this item?", [&] { ++yes; }, [&] { ++no; });
            else panel->Init("Sure?", nullptr, nullptr);
        }, true, true);
        Frames(1);
    };
    ask(true);
    auto* text = scene->Find("PopupCanvas/AreYouSurePopup/Panel/Description")->GetComponent<ui::Text>();
    EXPECT_EQ(text->GetText(), "Break this item?");
    Tap("PopupCanvas/AreYouSurePopup/Panel/YesButton");
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(scene->Find("PopupCanvas/AreYouSurePopup"), nullptr);
    EXPECT_FALSE(factory->IsPopupActive());

    ask(true);
    Tap("PopupCanvas/AreYouSurePopup/Panel/NoButton");
    EXPECT_EQ(no, 1);
    ask(false);  // empty actions only close
    Tap("PopupCanvas/AreYouSurePopup/Panel/NoButton");
    EXPECT_EQ(scene->Find("PopupCanvas/AreYouSurePopup"), nullptr);
    // One yes and one no from the first two popups; the third had no actions and must not add to
    // either count.
    EXPECT_EQ(yes + no, 2);
}

TEST_F(PanelsTest, ABackdropWithoutAPopupLogsAndStays) {
    // Hangs directly under the canvas, so no popup is found above it: the tap must log the path
    // and leave the object in place.
    GameObject* backdrop = scene->CreateGameObject("Backdrop", &popups->transform());
    auto* rect = backdrop->AddComponent<ui::RectTransform>();
    rect->Stretch();
    backdrop->AddComponent<ui::Image>();
    backdrop->AddComponent<ClosePanelOnClick>();
    Frames(1);
    Tap("PopupCanvas/Backdrop");
    EXPECT_NE(scene->Find("PopupCanvas/Backdrop"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "ClosePanelOnClick.Close: \"PopupCanvas/Backdrop\" has no popup to close."));
}

TEST_F(PanelsTest, PlaceholderTemplatesAreCreatedUntracked) {
    // These list positions hold templates without a popup component. The factory still creates the
    // object but neither marks a popup as active nor queues one.
    for (int i = 14; i <= 17; ++i) {
        GameObject* o = factory->CreatePopup(PopupsName(i));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Name(), "PopupPlaceholder");
    }
    EXPECT_FALSE(factory->IsPopupActive());
    EXPECT_EQ(factory->QueuedCount(), 0u);
}
