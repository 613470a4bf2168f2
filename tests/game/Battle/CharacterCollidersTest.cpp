// Every fighting character carries exactly one collider on its damageable layer: a bullet hits each
// collider once, so a second one would double every hit, and none would make the character immune.
#include <string>
#include <vector>

#include "Battle/Enemy/EnemyData.h"
#include "Battle/Enemy/EnemyTemplates.h"
#include "Battle/Player/PlayerCharacterTemplate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class CharacterCollidersTest : public GameFixture {};

TEST_F(CharacterCollidersTest, EachCharacterHasOneColliderOnItsDamageableLayer) {
    // The boot comes first, as the layer names, templates and enemy table used below have to be
    // loaded by then.
    BootToFirstMode();
    const int enemyLayer = PhysicsLayers::NameToLayer("EnemyDamageable");
    const int playerLayer = PhysicsLayers::NameToLayer("PlayerDamageable");
    // An unknown name gives a negative layer, and the counts below would then say nothing about
    // the characters.
    ASSERT_GE(enemyLayer, 0);
    ASSERT_GE(playerLayer, 0);

    struct Character {
        std::string templateName;
        int damageable;
        // The opposing side's layer, on which the character must have no collider at all.
        int other;
    };
    std::vector<Character> characters = {{PlayerCharacterTemplate::Name, playerLayer, enemyLayer}};
    for (const auto& [id, data] : EnemyDataTable::All())
        characters.push_back({std::string(EnemyTemplates::Prefix) + id, enemyLayer, playerLayer});
    for (const char* boss : {"Boss/Melee", "Boss/Shooter", "Boss/Teleporting"})
        characters.push_back({boss, enemyLayer, playerLayer});
    // The player and three bosses already make 4, so more than 4 proves that the enemy table was
    // not empty.
    ASSERT_GT(characters.size(), 4u);

    for (const Character& c : characters) {
        SCOPED_TRACE(c.templateName);
        GameObject* go = scene->Instantiate(c.templateName);
        ASSERT_NE(go, nullptr);
        int own = 0, other = 0;
        // Counts over the whole hierarchy, because the collider may sit on a child instead of the
        // root.
        for (Collider* collider : go->GetComponentsInChildren<Collider>(true)) {
            if (collider->gameObject().Layer() == c.damageable) ++own;
            if (collider->gameObject().Layer() == c.other) ++other;
        }
        EXPECT_EQ(own, 1);
        EXPECT_EQ(other, 0);
        // Removed before the next one is created, so each character is examined alone.
        scene->Destroy(go);
        Frames(1);
    }
}

}  // namespace
