#pragma once
// Sprites, meshes, colours and tag texts by item type, skin and rarity. Every list is read with its
// index clamped into it; a lookup on an empty list logs an error and yields nothing.
#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Battle/CollectibleType.h"
#include "Item/IItemSkinCounts.h"
#include "Item/ItemType.h"
#include "Item/Rarity.h"
#include "ScriptableObject/SkinPart.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Sprite.h"

class Icons : public engine::Component, public IItemSkinCounts {
public:
    using SpriteRef = engine::ui::SpriteRef;

    std::vector<SpriteRef> rarity;
    std::vector<SpriteRef> rarityBattle;
    std::vector<SkinPart> skinHead, skinTorso, skinLegs, skinGloves, skinVest, skinBoots;
    std::vector<SpriteRef> skinPistols, skinShotguns, skinRifles, skinGrenades;
    std::vector<SpriteRef> collectibleSprite;
    SpriteRef transparentIcon, arrowUp, arrowDown;
    engine::Color greenColor{0.3f, 0.8f, 0.3f, 1.0f};
    engine::Color redColor{0.9f, 0.25f, 0.2f, 1.0f};
    engine::Color blueColor{0.25f, 0.55f, 0.95f, 1.0f};

    void SetRarityColors(std::vector<engine::Color> normal, std::vector<engine::Color> bright);

    // Fills the skin maps from the lists; run once before the first skin lookup.
    void Init();

    SpriteRef GetCollectibleSprite(CollectibleType type) const;
    SpriteRef GetRaritySprite(Rarity r) const;
    SpriteRef GetRarityBattleSprite(Rarity r) const;
    // An empty colour list gives a clear colour (after the error).
    engine::Color GetRarityColor(Rarity r) const;
    engine::Color GetRarityColorBright(Rarity r) const;

    SpriteRef GetItemSprite(ItemType type, int skinId) const;
    engine::MeshRef GetItemMesh(ItemType type, int skinId) const;
    int GetMaxSkinIdByType(ItemType type) const override;
    // "[Rare] Boots": the rarity tag, a blank and the item-type tag, both clamped.
    std::string GetItemRarityAndName(Rarity r, ItemType type) const;

    // Reads the lists from data (see data/icons.json); sprites are made into the shared atlas and
    // meshes composed from primitives. Call Init afterwards.
    void Load(const nlohmann::json& data, const std::string& baseDir = {});
    bool LoadFile(const std::string& path);

private:
    const SkinPart* GetSkinPart(const char* method, ItemType type, int skinId) const;
    SpriteRef GetSkinSprite(ItemType type, int skinId) const;
    engine::MeshRef GetSkinMesh(ItemType type, int skinId) const;
    int GetSkinMaxId(ItemType type) const;
    SpriteRef GetWeaponSprite(ItemType type, int skinId) const;
    int GetWeaponMaxId(ItemType type) const;

    std::vector<engine::Color> _rarityColors, _rarityColorsBright;
    std::map<ItemType, const std::vector<SkinPart>*> skinPartsDictionary;
    std::map<ItemType, const std::vector<SpriteRef>*> weaponSkinsDictionary;
    const std::array<std::string, 5> _rarityTags{"[Common]", "[Uncommon]", "[Rare]", "[Epic]", "[Legendary]"};
    const std::array<std::string, 10> _itemTypeTags{"Head",   "Torso",  "Legs",    "Gloves", "Vest",
                                                    "Boots",  "Pistol", "Shotgun", "Rifle",  "Grenade"};
};
