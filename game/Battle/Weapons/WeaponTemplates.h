#pragma once
// The weapon templates ("Weapon/Pistol1" ...) and the straight-bullet templates ("Bullet/Player",
// "Bullet/Enemy"), built from data/weapons.json. Every weapon template that data/weapon_prefabs.json
// names exists even when weapons.json is missing or broken: it is then a plain model without
// characteristics, which never fires.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

class WeaponData;

class WeaponTemplates {
public:
    // Registers the templates; returns the weapon models read, by name.
    static std::map<std::string, std::shared_ptr<WeaponData>> Register(const std::filesystem::path& dataDir);
};
