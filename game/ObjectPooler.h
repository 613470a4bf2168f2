#pragma once
// Tagged rings of pre-made effect objects (floating texts, grenade blasts, blood hits). A request
// takes the oldest object of the ring, shows it and puts it back at the end, whether or not it
// is still showing an earlier effect.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

class ObjectPooler : public engine::Component {
public:
    struct Pool {
        std::string tag;
        std::string prefab;  // template name
        int size = 0;
    };

    static inline const std::string DamageText = "DamageText";
    static inline const std::string ExplosionGrenade = "ExplosionGrenade";
    static inline const std::string BloodHit = "BloodHit";

    // The pooler of the scene; empty once it is destroyed.
    static inline engine::Handle<ObjectPooler> instance;

    std::vector<Pool> pools;  // editor data, read when the pooler is created

    // Activates, then places, then turns the oldest object of the ring; null (with an error) for
    // a tag without a pool or a pool with nothing left in it.
    engine::GameObject* SpawnFromPool(const std::string& tag, const glm::vec3& position, const glm::quat& rotation);
    engine::GameObject* SpawnFromPool(const std::string& tag);
    // The first inactive object of the ring, activated; when all are active, the last one, as is.
    engine::GameObject* SpawnFromPoolNotActive(const std::string& tag);
    void HideAllObjectInPool(const std::string& tag);
    void HideAllObjectsInPools();

    // The ring of a tag, front first (for tests and the cheat menu).
    std::vector<engine::GameObject*> PoolContents(const std::string& tag) const;

    void Awake() override;
    void OnDestroy() override;

private:
    // A fixed ring: the objects stay where they are made and the head index moves, so taking the
    // front and putting it at the back allocates nothing.
    struct Ring {
        std::vector<engine::Handle<engine::GameObject>> items;
        size_t head = 0;
        size_t size() const { return items.size(); }
        bool empty() const { return items.empty(); }
        engine::Handle<engine::GameObject>& front() { return items[head]; }
        const engine::Handle<engine::GameObject>& at(size_t i) const { return items[(head + i) % items.size()]; }
        void Rotate() { head = head + 1 == items.size() ? 0 : head + 1; }
        void DropFront();
    };
    Ring* Queue(const std::string& tag, const char* method);
    engine::GameObject* TakeFront(Ring& queue, const std::string& tag, const char* method);

    std::unordered_map<std::string, Ring> poolDictionary;
};
