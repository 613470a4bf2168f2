#pragma once
// The area projectile templates ("Bullet/GrenadePlayer", "Bullet/RocketEnemy", ...) from the
// "areaBullets" member of data/weapons.json: which projectile each is, its layer and its look.
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

class AreaBulletTemplates {
public:
    AreaBulletTemplates() = delete;
    // Registers every entry; returns the projectile class of each template registered here, by name.
    static std::map<std::string, std::string> Register(const nlohmann::json& areaBullets, const std::string& source);
};
