/*
 * Builds every pool up front and then serves requests by turning a ring, so spawning normally
 * creates no objects. Awake fills the dictionary from the editor list, and the spawn methods look
 * up a ring by tag, take from its front and move the head on. Objects are not handed back by their
 * users: one is reused when its turn comes, or hidden through the Hide methods. Rings hold
 * handles, so an object destroyed elsewhere shows up as empty and can be passed over.
 */
#include "ObjectPooler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

void ObjectPooler::Awake() {
    instance = engine::Handle<ObjectPooler>(this);
    poolDictionary.clear();
    engine::Scene& scene = GetScene();
    for (const auto& pool : pools) {
        if (poolDictionary.count(pool.tag)) {
            engine::Log::Error("ObjectPooler.Awake: pool tag \"{0}\" is listed twice; the second is skipped.", pool.tag);
            continue;
        }
        engine::GameObject* container = scene.CreateGameObject(pool.tag, &transform());
        // Made inside an inactive container, the copies do not wake before their first use.
        container->SetActive(false);
        Ring queue;
        // A negative size is treated as 0 for the reservation, since the cast to size_t would
        // otherwise ask for a huge block; the loop below then makes nothing.
        queue.items.reserve(size_t(std::max(pool.size, 0)));
        for (int i = 0; i < pool.size; ++i) {
            engine::GameObject* copy = scene.Instantiate(pool.prefab, &container->transform());
            if (!copy) {
                engine::Log::Error("ObjectPooler.Awake: pool \"{0}\" could not make its template \"{1}\".", pool.tag,
                                   pool.prefab);
                // The copies made so far are kept, so the pool still works with fewer objects.
                break;
            }
            // Must come before the container is activated below, or the copies would all become
            // active with it.
            copy->SetActive(false);
            queue.items.emplace_back(copy);
        }
        container->SetActive(true);
        poolDictionary[pool.tag] = std::move(queue);
    }
}

void ObjectPooler::OnDestroy() {
    // Clears the shared handle only if it still points here, so a pooler that has since replaced
    // this one stays registered.
    if (instance.Id() == GetObjectId()) instance.Reset();
}

// The erase moves the next object into the head slot, so the head stays put unless it was the last
// slot. With 3 items and head 2, 2 remain and the head wraps to 0. Removing the only item also
// leaves it at 0.
void ObjectPooler::Ring::DropFront() {
    items.erase(items.begin() + long(head));
    if (head == items.size()) head = 0;
}

ObjectPooler::Ring* ObjectPooler::Queue(const std::string& tag, const char* method) {
    (void)method;
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        engine::Log::Error("Pool with tag " + tag + " doesn't exist.");
        return nullptr;
    }
    return &it->second;
}

engine::GameObject* ObjectPooler::TakeFront(Ring& queue, const std::string& tag, const char* method) {
    // Pooled objects destroyed by someone else leave the ring rather than being handed out.
    while (!queue.empty() && !queue.front()) queue.DropFront();
    if (queue.empty()) {
        engine::Log::Error("ObjectPooler.{0}: pool \"{1}\" has no objects.", method, tag);
        return nullptr;
    }
    engine::GameObject* object = queue.front().Get();
    // Turned at once, so the object just taken is now the last in line for reuse.
    queue.Rotate();
    return object;
}

engine::GameObject* ObjectPooler::SpawnFromPool(const std::string& tag, const glm::vec3& position,
                                                const glm::quat& rotation) {
    auto* queue = Queue(tag, "SpawnFromPool");
    if (!queue) return nullptr;
    engine::GameObject* object = TakeFront(*queue, tag, "SpawnFromPool");
    if (!object) return nullptr;
    object->SetActive(true);
    object->transform().SetPosition(position);
    object->transform().SetRotation(rotation);
    return object;
}

engine::GameObject* ObjectPooler::SpawnFromPool(const std::string& tag) {
    auto* queue = Queue(tag, "SpawnFromPool");
    if (!queue) return nullptr;
    engine::GameObject* object = TakeFront(*queue, tag, "SpawnFromPool");
    if (object) object->SetActive(true);
    return object;
}

// Searches one full turn for an object that is not in use. With A active and B inactive, A goes to
// the back, then B is activated and goes behind it, so the next search starts after B. If all are
// active, the ring ends where it began and the object at its back is returned.
engine::GameObject* ObjectPooler::SpawnFromPoolNotActive(const std::string& tag) {
    auto* queue = Queue(tag, "SpawnFromPoolNotActive");
    if (!queue) return nullptr;
    while (!queue->empty() && !queue->front()) queue->DropFront();
    size_t n = queue->size();
    if (n == 0) {
        engine::Log::Error("ObjectPooler.SpawnFromPoolNotActive: pool \"{0}\" has no objects.", tag);
        return nullptr;
    }
    engine::GameObject* last = nullptr;
    for (size_t i = 0; i < n; ++i) {
        engine::GameObject* object = queue->front().Get();
        queue->Rotate();
        // An empty handle behind the front is only passed over here; it is dropped once it reaches
        // the front.
        if (!object) continue;
        last = object;
        if (!object->ActiveSelf()) {
            object->SetActive(true);
            return object;
        }
    }
    return last;
}

// Hides without turning the ring, so the order of reuse is unchanged. An unknown tag is ignored
// silently, unlike in the spawn methods.
void ObjectPooler::HideAllObjectInPool(const std::string& tag) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) return;
    const Ring& ring = it->second;
    for (size_t i = 0; i < ring.size(); ++i)
        if (engine::GameObject* object = ring.at(i).Get(); object && object->ActiveSelf()) object->SetActive(false);
}

void ObjectPooler::HideAllObjectsInPools() {
    for (const auto& pool : pools) HideAllObjectInPool(pool.tag);
}

std::vector<engine::GameObject*> ObjectPooler::PoolContents(const std::string& tag) const {
    std::vector<engine::GameObject*> out;
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) return out;
    const Ring& ring = it->second;
    for (size_t i = 0; i < ring.size(); ++i)
        if (engine::GameObject* object = ring.at(i).Get()) out.push_back(object);
    return out;
}
