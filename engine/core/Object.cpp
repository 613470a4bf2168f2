/*
 * Resolves object ids through a table of slots, where a generation count tells a current id from a
 * stale one. An Object registers itself when constructed; MarkDestroyed empties its slot early,
 * and the destructor later gives the slot back for reuse.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 means "none"
    std::vector<uint32_t> free;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

ObjectId ObjectRegistry::Register(Object* object) {
    auto& r = Reg();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = uint32_t(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = object;
    return {index, r.slots[index].generation};
}

void ObjectRegistry::Invalidate(ObjectId id) {
    auto& r = Reg();
    if (id.slot == 0 || id.slot >= r.slots.size()) return;
    Slot& s = r.slots[id.slot];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // An id {5, 1} stops matching once slot 5 moves to generation 2.
    ++s.generation;
}

void ObjectRegistry::Release(ObjectId id) {
    auto& r = Reg();
    if (id.slot == 0 || id.slot >= r.slots.size()) return;
    Slot& s = r.slots[id.slot];
    // False after MarkDestroyed, which already advanced the generation. The slot is queued for
    // reuse only here, so no new object can take it while the old one still exists.
    if (s.generation == id.generation) {
        s.object = nullptr;
        ++s.generation;
    }
    r.free.push_back(id.slot);
}

Object* ObjectRegistry::Get(ObjectId id) {
    auto& r = Reg();
    if (id.slot == 0 || id.slot >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

Object::Object() { _id = ObjectRegistry::Register(this); }

Object::~Object() { ObjectRegistry::Release(_id); }

void Object::MarkDestroyed() {
    if (_destroyed) return;
    _destroyed = true;
    ObjectRegistry::Invalidate(_id);
}

}  // namespace engine
