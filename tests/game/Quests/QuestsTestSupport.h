#pragma once
// The game booted on a copy of a fixture save at the goldens' clock, with helpers for the lobby's
// quest, key and shop screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Bank.h"
#include "GameManager.h"
#include "SaveManager.h"
#include "UI/RedNotify.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Scene.h"
#include "engine/save/SaveLocation.h"
#include "engine/ui/Automation.h"
#include "engine/ui/Text.h"
#include "support/GameFixture.h"

class LobbyEconomyFixture : public GameFixture {
protected:
    static engine::DateTime GoldenClock() { return engine::DateTime(2026, 1, 5, 12, 0, 0); }
    void SetUp() override {
        GameFixture::SetUp();
        engine::DeviceClock::SetOverride(GoldenClock());
    }
    // Starts from tests/fixtures/save/NAME (empty: a fresh save).
    void BootWith(const std::string& name) {
        if (!name.empty())
            std::filesystem::copy_file(std::filesystem::path(GAME_SOURCE_DIR) / "tests/fixtures/save" / name,
                                       engine::save::SaveFilePath(saveDir), std::filesystem::copy_options::overwrite_existing);
        BootToFirstMode();
    }
    // Flushes the cache and boots again on the same folder.
    void Restart() {
        SaveManager::instance->SaveData();
        BootToFirstMode();
    }
    engine::save::SaveFile& Save() const { return SaveManager::instance->File(); }
    Bank& GetBank() const { return *scene->Find("Game/Services")->GetComponent<Bank>(); }
    bool Tap(const std::string& path) {
        engine::ui::Automation automation(*scene);
        bool hit = automation.Tap(path);
        Frames(3);
        return hit;
    }
    std::string TextOf(const std::string& path) const {
        engine::GameObject* o = scene->Find(path);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->GetText() : "<missing " + path + ">";
    }
    // The badge's count, or -1 while it is hidden.
    int Badge(const std::string& button) const {
        engine::GameObject* o = scene->Find("Game/LobbyCanvas/" + button);
        RedNotify* n = o ? o->GetComponent<RedNotify>() : nullptr;
        if (!n || !n->IsActive()) return -1;
        return std::stoi(TextOf("Game/LobbyCanvas/" + button + "/Badge/Count"));
    }
    // Steps whole seconds of game time, so the one-second tick runs once per second.
    void Seconds(int n) { Frames(n * 60 + 1); }
};
