#pragma once
// The whole game started in the lobby from one of the saves under tests/fixtures/save/, with the
// chest's parts at hand.
#include <filesystem>
#include <string>

#include "GameManager.h"
#include "LobbyController.h"
#include "Lobby/Chest/Chest.h"
#include "Lobby/Chest/ChestOpener.h"
#include "Lobby/Chest/CurrentGearUI.h"
#include "Lobby/Chest/LootBoxAnimation.h"
#include "Lobby/Inventory.h"
#include "SaveManager.h"
#include "ScriptableObject/Icons.h"
#include "engine/audio/Audio.h"
#include "engine/save/SaveLocation.h"
#include "engine/ui/Automation.h"
#include "support/GameFixture.h"

class LobbyFixture : public GameFixture {
protected:
    // Copies the named fixture save into the save folder and boots the game to the lobby.
    void BootFrom(const std::string& fixture) {
        if (!fixture.empty())
            std::filesystem::copy_file(std::filesystem::path(GAME_SOURCE_DIR) / "tests/fixtures/save" / fixture,
                                       engine::save::SaveFilePath(saveDir),
                                       std::filesystem::copy_options::overwrite_existing);
        BootToFirstMode();
    }
    ChestOpener* Opener() const { return refs.lobbyController->_chestOpener.Get(); }
    Chest* GetChest() const { return Opener()->GetChest(); }
    Inventory* Inv() const { return refs.lobbyController->_inventory; }
    Icons* GetIcons() const { return scene->FindObjectsOfType<Icons>().at(0); }
    CurrentGearUI* Compare() const { return Opener()->GetCurrentGearUI(); }
    engine::save::SaveFile& File() const { return SaveManager::instance->File(); }
    void Tap(const std::string& path) {
        engine::ui::Automation automation(*scene);
        ASSERT_TRUE(automation.Tap(path)) << path;
        Frames(3);
    }
    // Presses CHEST and lets the whole opening play.
    void OpenChest() {
        Tap("Game/LobbyCanvas/ChestButton");
        Frames(150);
    }
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& v : engine::Audio::Voices().Voices()) n += v.clip == clip;
        return n;
    }
};
