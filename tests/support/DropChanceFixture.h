/*
 * Writes a save file first and then boots the complete game on it, so a test picks the lobby state
 * by what it seeds. The order is Seed, then Start, then the accessors: the accessors look objects
 * up by path in the booted scene, and most dereference the result directly. Time moves through
 * Seconds, which keeps the device clock and the scene's frames in step.
 */
#pragma once
// The whole game on a save seeded before it boots, with the drop-chance model of the lobby's
// CHANCE button at hand and the device clock moved with the frames.
#include <functional>
#include <string>

#include "Bank.h"
#include "Lobby/Chest/ChestDropChance.h"
#include "SaveManager.h"
#include "Training/HandAnimated.h"
#include "UI/DropChancePanel.h"
#include "UI/RedNotify.h"
#include "engine/audio/Audio.h"
#include "engine/save/SaveLocation.h"
#include "support/GameFixture.h"

class DropChanceFixture : public GameFixture {
protected:
    // trainingProgress 31 (every lobby step done) and no rate prompt, unless `fill` says otherwise.
    void Seed(const std::function<void(engine::save::SaveFile&)>& fill = {}) {
        const auto path = engine::save::SaveFilePath(saveDir);
        std::filesystem::remove(path);
        // The backup goes too, so no values from an earlier run can be picked up when the file is
        // loaded.
        std::filesystem::remove(engine::save::SaveFile::BackupPathFor(path));
        engine::save::SaveFile file;
        file.Load(path);
        file.SetInt("trainingProgress", 31);
        file.SetBool("rateUs", false);
        // Runs after the defaults, so a value it sets wins: a fill that sets trainingProgress to 5
        // leaves 5, not 31.
        if (fill) fill(file);
        ASSERT_TRUE(file.Flush());
    }
    void Start() { BootToFirstMode(); }
    static engine::DateTime Now() { return engine::DeviceClock::Now(); }

    engine::GameObject* Object(const std::string& path) { return scene->Find(path); }
    engine::ui::Button* ChanceButton() {
        return Object("Game/LobbyCanvas/DropChanceButton")->GetComponent<engine::ui::Button>();
    }
    ChestDropChance& Model() { return *Object("Game/LobbyCanvas/DropChanceButton")->GetComponent<ChestDropChance>(); }
    Bank& GetBank() { return *Object("Game/Services")->GetComponent<Bank>(); }
    bool BadgeShown() {
        RedNotify* badge = Object("Game/LobbyCanvas/DropChanceButton")->GetComponent<RedNotify>();
        return badge && badge->IsActive();
    }
    bool ButtonHandShown() {
        engine::GameObject* hand = Object("Game/LobbyCanvas/DropChanceButton/Hand");
        return hand && hand->ActiveSelf();
    }
    DropChancePanel* Panel() {
        engine::GameObject* o = Object("Game/PopupCanvas/DropChancePopup");
        // An object already marked destroyed can still be found by path, so it counts as a closed
        // popup.
        return o && !o->IsDestroyed() ? o->GetComponent<DropChancePanel>() : nullptr;
    }
    // Real seconds: the device clock and the one-second tick move together.
    void Seconds(int n) {
        // Four quarter-second frames per second, so Seconds(2) runs 8 frames. The clock advances
        // before each frame, so code in that frame reads the new time.
        for (int i = 0; i < n * 4; ++i) {
            engine::DeviceClock::Advance(0.25);
            Frames(1, 0.25f);
        }
    }
    static int Voices(const std::string& clip) {
        int n = 0;
        for (const auto& v : engine::Audio::Voices().Voices())
            if (v.clip == clip) ++n;
        return n;
    }
    engine::save::SaveFile& Save() { return SaveManager::instance->File(); }
    std::vector<std::string> EventsNamed(const std::string& name) {
        // Collects "key=value" for text parameters alone; an event without any adds nothing and
        // one with two adds two, so the size is not an event count.
        std::vector<std::string> levels;
        for (const auto& r : AnalyticsRecords())
            if (r.name == name)
                for (const auto& [key, value] : r.parameters)
                    if (const auto* text = std::get_if<std::string>(&value)) levels.push_back(key + "=" + *text);
        return levels;
    }
};
