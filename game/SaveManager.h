#pragma once
// The only reader and writer of the save file. Each owner calls one operation with a save flag
// and its fields by reference: true stores them into the cache, false loads them (or the
// defaults). The cache reaches the file only on the save-flush event and on a loss of focus
// (and, on a desktop, when the game quits).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/save/SaveFile.h"

class InventoryCell;
struct Quest;

class SaveManager : public engine::Component {
public:
    static inline engine::Handle<SaveManager> instance;

    // Where the save file lives; set from --save-dir before Init. Empty: the user's data folder.
    static void SetSaveDirectory(std::filesystem::path directory);
    static std::filesystem::path SaveDirectory();

    void Init();

    void Bank(bool save, int& money, int& premium, int& keys);
    void InventoryItems(bool save, std::vector<InventoryCell*>& clothCells, std::vector<InventoryCell*>& weaponCells);
    void EnemyLevel(bool save, int& enemyLevel);
    void World(bool save, int& world, int& areaIndex);
    void ChestDropChance(bool save, int& probabilityLevel, bool& interactable, engine::DateTime& time);
    // Loading leaves `quests` as it is when nothing is saved, and returns false (with a warning)
    // when the saved value is not a list of quest records.
    bool Quests(bool save, std::vector<Quest>& quests, engine::DateTime& time);
    void Boss(bool save, int& indexBoss);
    void ChestLevel(bool save, int& level);
    void KeyGenerator(bool save, int& keysGeneratedToday, int& keysClaimedToday, engine::DateTime& lastResetTime,
                      engine::DateTime& lastKeyGenerationTime, int& keyGenerationInterval);
    void Training(bool save, int& trainingProgress);
    void Settings(bool save, float& musicVolume, float& soundsVolume, bool& vibro);
    void RateUs(bool save, bool& canShow, bool& loveIt, engine::DateTime& penaltyTime);
    void ShopFreeSection(bool save, const std::string& name, engine::DateTime& dateTime);

    // Writes the whole cache to the file. Also the listener of the save-flush event.
    void SaveData();

    engine::save::SaveFile& File() { return _file; }

    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    static void SaveDate(const engine::DateTime& date, const std::string& key, engine::save::SaveFile& settings);
    static engine::DateTime GetSavedDateSeconds(const std::string& key, double defaultSeconds,
                                                const engine::save::SaveFile& settings);

    engine::save::SaveFile _file;
    bool _subscribed = false;
};
