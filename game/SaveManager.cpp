/*
 * Moves game state between its owners and one cached key-value file. Init loads the file into the
 * cache and subscribes to the flush event; after that each operation only reads or writes cache
 * entries, and SaveData puts the cache on disk. A load fills the caller's variables, with a fixed
 * default, the caller's own value or a time counted from now standing in for a missing entry.
 * Quests and inventory items are also checked while loading, and unreadable data leaves the
 * caller's objects as they were.
 */
#include "SaveManager.h"

#include "GlobalEventManager.h"
#include "Item/Item.h"
#include "Lobby/InventoryCell.h"
#include "Quests/Quest.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "engine/save/SaveLocation.h"

namespace {
// A static inside a function is built at its first use, so the override can be set at any point of
// startup.
std::filesystem::path& DirectoryOverride() {
    static std::filesystem::path dir;
    return dir;
}
}  // namespace

void SaveManager::SetSaveDirectory(std::filesystem::path directory) { DirectoryOverride() = std::move(directory); }

std::filesystem::path SaveManager::SaveDirectory() {
    return DirectoryOverride().empty() ? engine::save::DefaultSaveDirectory() : DirectoryOverride();
}

// The directory is read here, so a later SetSaveDirectory has no effect on the loaded file until
// Init runs again.
void SaveManager::Init() {
    instance = engine::Handle<SaveManager>(this);
    _file.Load(engine::save::SaveFilePath(SaveDirectory()));
    // The flag keeps a repeated Init from subscribing twice, which would write the file twice for
    // each flush event.
    if (!_subscribed) {
        GlobalEventManager::OnSaveFromCacheToFile.AddListener(this, &SaveManager::SaveData);
        _subscribed = true;
    }
}

void SaveManager::SaveData() {
    if (!_file.Flush()) engine::Log::Error("SaveManager.SaveData: the save file {0} could not be written.", _file.Path().string());
}

// Losing focus may be the last chance to write before the system ends the application, so the
// cache is flushed at once.
void SaveManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveData();
}

void SaveManager::OnDestroy() {
    if (_subscribed) GlobalEventManager::OnSaveFromCacheToFile.RemoveListener(this, &SaveManager::SaveData);
    _subscribed = false;
    // The shared handle is cleared only if it points here or is already dead; another live manager
    // that has taken it over keeps it.
    if (instance.Get() == this || !instance) instance.Reset();
}

void SaveManager::SaveDate(const engine::DateTime& date, const std::string& key, engine::save::SaveFile& settings) {
    settings.SetDateTime(key, date);
}

// The default is counted from the device clock at the moment of the call: 0 gives the present
// time, 60 gives one minute from now. It is only returned, not stored, so a missing date yields a
// new time at each load until its owner saves one.
engine::DateTime SaveManager::GetSavedDateSeconds(const std::string& key, double defaultSeconds,
                                                  const engine::save::SaveFile& settings) {
    return settings.GetDateTime(key, engine::DeviceClock::Now().AddSeconds(defaultSeconds));
}

void SaveManager::Bank(bool save, int& money, int& premium, int& keys) {
    if (save) {
        _file.SetInt("money", money);
        _file.SetInt("premium", premium);
        _file.SetInt("keys", keys);
    } else {
        money = _file.GetInt("money", 0);
        premium = _file.GetInt("premium", 0);
        keys = _file.GetInt("keys", 0);
    }
}

// A new game starts at level 1, unlike the counters here that start at 0.
void SaveManager::EnemyLevel(bool save, int& enemyLevel) {
    if (save)
        _file.SetInt("enemyLevel", enemyLevel);
    else
        enemyLevel = _file.GetInt("enemyLevel", 1);
}

void SaveManager::World(bool save, int& world, int& areaIndex) {
    if (save) {
        _file.SetInt("world", world);
        _file.SetInt("areaIndex", areaIndex);
    } else {
        world = _file.GetInt("world", 0);
        areaIndex = _file.GetInt("areaIndex", 0);
    }
}

void SaveManager::ChestDropChance(bool save, int& probabilityLevel, bool& interactable, engine::DateTime& time) {
    if (save) {
        _file.SetInt("probabilityLevel", probabilityLevel);
        _file.SetBool("probabilityBool", interactable);
        SaveDate(time, "probabilityLevelTime", _file);
    } else {
        probabilityLevel = _file.GetInt("probabilityLevel", 0);
        interactable = _file.GetBool("probabilityBool", true);
        time = GetSavedDateSeconds("probabilityLevelTime", 0, _file);
    }
}

// Saving turns the quests into records and always returns true.
bool SaveManager::Quests(bool save, std::vector<Quest>& quests, engine::DateTime& time) {
    if (save) {
        engine::save::RecordList records;
        records.reserve(quests.size());
        for (const Quest& q : quests) records.push_back(q.ToRecord());
        _file.SetRecords("quests", std::move(records));
        SaveDate(time, "questsResetTime", _file);
        return true;
    }
    // The reset time is filled before the quest list is checked, so it is set even when the method
    // returns false.
    time = GetSavedDateSeconds("questsResetTime", 0, _file);
    const engine::save::SaveValue* value = _file.Find("quests");
    if (!value) return true;
    const auto* records = std::get_if<engine::save::RecordList>(value);
    if (!records) {
        engine::Log::Warning("SaveManager.Quests: \"quests\" holds a {0}, not a list of quests.", ToString(engine::save::TypeOf(*value)));
        return false;
    }
    // Quests are gathered in a separate list and handed over only when all are readable. With
    // three records of which the second is bad, the method returns false and the caller's list is
    // untouched, not cut to one quest.
    std::vector<Quest> loaded;
    loaded.reserve(records->size());
    for (size_t i = 0; i < records->size(); ++i) {
        std::optional<Quest> q = Quest::FromRecord((*records)[i]);
        if (!q) {
            engine::Log::Warning("SaveManager.Quests: saved quest {0} cannot be read.", i);
            return false;
        }
        loaded.push_back(std::move(*q));
    }
    quests = std::move(loaded);
    return true;
}

// The value passed in serves as the default, so the caller must set it before loading.
void SaveManager::Boss(bool save, int& indexBoss) {
    if (save)
        _file.SetInt("indexBoss", indexBoss);
    else
        indexBoss = _file.GetInt("indexBoss", indexBoss);
}

void SaveManager::ChestLevel(bool save, int& level) {
    if (save)
        _file.SetInt("chestLevel", level);
    else
        level = _file.GetInt("chestLevel", 1);
}

// The interval is never saved; on loading it only sets the default for the next time. With an
// interval of 300 and no saved time, lastKeyGenerationTime becomes five minutes from now, while
// lastResetTime becomes now.
void SaveManager::KeyGenerator(bool save, int& keysGeneratedToday, int& keysClaimedToday, engine::DateTime& lastResetTime,
                               engine::DateTime& lastKeyGenerationTime, int& keyGenerationInterval) {
    if (save) {
        _file.SetInt("keysGeneratedToday", keysGeneratedToday);
        _file.SetInt("keysClaimedToday", keysClaimedToday);
        SaveDate(lastResetTime, "lastKeysResetTime", _file);
        SaveDate(lastKeyGenerationTime, "lastKeyGenerationTime", _file);
    } else {
        keysGeneratedToday = _file.GetInt("keysGeneratedToday", 0);
        keysClaimedToday = _file.GetInt("keysClaimedToday", 0);
        lastResetTime = GetSavedDateSeconds("lastKeysResetTime", 0, _file);
        lastKeyGenerationTime = GetSavedDateSeconds("lastKeyGenerationTime", keyGenerationInterval, _file);
    }
}

void SaveManager::Training(bool save, int& trainingProgress) {
    if (save)
        _file.SetInt("trainingProgress", trainingProgress);
    else
        trainingProgress = _file.GetInt("trainingProgress", 0);
}

// The caller's present values are the defaults, so they must be initialised before a load.
void SaveManager::Settings(bool save, float& musicVolume, float& soundsVolume, bool& vibro) {
    if (save) {
        _file.SetFloat("settingsMusic", musicVolume);
        _file.SetFloat("settingsSounds", soundsVolume);
        _file.SetBool("settingsVibro", vibro);
    } else {
        musicVolume = _file.GetFloat("settingsMusic", musicVolume);
        soundsVolume = _file.GetFloat("settingsSounds", soundsVolume);
        vibro = _file.GetBool("settingsVibro", vibro);
    }
}

void SaveManager::RateUs(bool save, bool& canShow, bool& loveIt, engine::DateTime& penaltyTime) {
    if (save) {
        _file.SetBool("rateUs", canShow);
        _file.SetBool("rateUsLoveIt", loveIt);
        SaveDate(penaltyTime, "rateUsPenalty", _file);
    } else {
        canShow = _file.GetBool("rateUs", canShow);
        loveIt = _file.GetBool("rateUsLoveIt", loveIt);
        penaltyTime = GetSavedDateSeconds("rateUsPenalty", 0, _file);
    }
}

// The name is used directly as the key in the same cache as all other entries, so it must differ
// from keys such as "money" or "quests".
void SaveManager::ShopFreeSection(bool save, const std::string& name, engine::DateTime& dateTime) {
    if (name.empty()) {
        engine::Log::Error("SaveManager.ShopFreeSection: the section has no save key.");
        return;
    }
    if (save)
        SaveDate(dateTime, name, _file);
    else
        dateTime = GetSavedDateSeconds(name, 0, _file);
}

// Each cell is stored under the text of its item's type, so across both lists no two cells may
// hold the same type. For the same reason a cell needs an item of the right type before loading:
// that type selects the entry to read.
void SaveManager::InventoryItems(bool save, std::vector<InventoryCell*>& clothCells, std::vector<InventoryCell*>& weaponCells) {
    for (auto* cells : {&clothCells, &weaponCells}) {
        for (InventoryCell* cell : *cells) {
            if (!cell) continue;
            std::string key = ToString(cell->item.Type);
            if (save) {
                _file.SetString(key, cell->item.ToJson());
                continue;
            }
            std::string text = _file.GetString(key, "");
            // An empty text means nothing was saved for this type, so the cell keeps its item
            // without a warning.
            if (text.empty()) continue;
            std::optional<Item> item = Item::FromJson(text);
            if (!item) {
                engine::Log::Warning("SaveManager.InventoryItems: the item saved under \"{0}\" cannot be read; the cell keeps its item.", key);
                continue;
            }
            // A record of another type would put two cells under one key at the next save.
            if (item->Type != cell->item.Type) {
                engine::Log::Warning("SaveManager.InventoryItems: the item saved under \"{0}\" is a {1}; the cell keeps its item.", key,
                                     ToString(item->Type));
                continue;
            }
            cell->item = *item;
        }
    }
}
