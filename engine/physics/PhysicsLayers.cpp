/*
 * Keeps one table, shared by the whole process, of 32 layer names and 32 collision masks, where
 * bit b of row a says whether layers a and b collide. The code that edits pairs writes both rows,
 * so the matrix stays symmetric and either row can answer for a pair. A version number grows when
 * the matrix is replaced or changed, which lets users of the masks notice. Loading from JSON
 * builds a complete copy and swaps it in at the end, so a rejected table leaves the live one
 * untouched.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {
namespace {

struct LayerTable {
    std::array<std::string, PhysicsLayers::Count> names;
    std::array<uint32_t, PhysicsLayers::Count> masks;
    uint64_t version = 1;
    LayerTable() { Reset(); }
    void Reset() {
        names.fill(std::string());
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        masks.fill(PhysicsLayers::AllLayers);
        // Counts on from the present value instead of starting over, so a reset is also seen as a
        // change by whoever compares versions.
        ++version;
    }
};

// Built on first use, so it is ready even when another file's static initialiser asks for a layer.
LayerTable& Table() {
    static LayerTable table;
    return table;
}

// Name returns a reference, so the answer for an invalid layer needs a string that outlives the
// call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

}  // namespace

const std::string& PhysicsLayers::Name(int layer) {
    if (!IsValid(layer)) return EmptyName();
    return Table().names[layer];
}

// The version stays as it is, because names play no part in which pairs collide.
void PhysicsLayers::SetName(int layer, std::string name) {
    if (!IsValid(layer)) {
        Log::Error("PhysicsLayers.SetName: layer {0} is outside 0..31.", layer);
        return;
    }
    Table().names[layer] = std::move(name);
}

int PhysicsLayers::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this test an empty query would match the
    // first of them, layer 3 in the default table.
    if (name.empty()) return -1;
    const auto& names = Table().names;
    for (int i = 0; i < Count; ++i) {
        // When two layers share a name, the lower index wins.
        if (names[i] == name) return i;
    }
    return -1;
}

// Each name found sets the bit of its index: "Default" (0) and "Water" (4) give 1 | 16 = 17. If
// none is found the mask is 0.
uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Warning("PhysicsLayers.GetMask: no layer is named \"{0}\".", n);
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

bool PhysicsLayers::CanCollide(int layerA, int layerB) {
    if (!IsValid(layerA) || !IsValid(layerB)) return false;
    return (Table().masks[layerA] >> layerB) & 1u;
}

void PhysicsLayers::SetCollision(int layerA, int layerB, bool collide) {
    if (!IsValid(layerA) || !IsValid(layerB)) {
        Log::Error("PhysicsLayers.SetCollision: layer pair ({0}, {1}) is outside 0..31.", layerA, layerB);
        return;
    }
    auto& t = Table();
    // Both rows change together, so comparing layerA's row alone shows whether the pair changed.
    // Setting a pair to the state it already has leaves the version alone and spares the worlds a
    // refilter.
    uint32_t before = t.masks[layerA];
    if (collide) {
        t.masks[layerA] |= 1u << layerB;
        t.masks[layerB] |= 1u << layerA;
    } else {
        t.masks[layerA] &= ~(1u << layerB);
        t.masks[layerB] &= ~(1u << layerA);
    }
    if (t.masks[layerA] != before) ++t.version;
}

uint32_t PhysicsLayers::CollisionMask(int layer) {
    if (!IsValid(layer)) return 0;
    return Table().masks[layer];
}

uint64_t PhysicsLayers::Version() { return Table().version; }

void PhysicsLayers::ResetDefaults() { Table().Reset(); }

bool PhysicsLayers::LoadFromJson(const nlohmann::json& table) {
    if (!table.is_object()) {
        Log::Error("PhysicsLayers.LoadFromJson: the layer table is not an object.");
        return false;
    }
    // Starts from the live table, so layers that are not listed keep their names, and the masks
    // stay as they are when "ignore" is absent.
    LayerTable next = Table();
    if (auto it = table.find("layers"); it != table.end()) {
        if (!it->is_object()) {
            Log::Error("PhysicsLayers.LoadFromJson: \"layers\" is not an object.");
            return false;
        }
        for (auto& [key, value] : it->items()) {
            int layer = -1;
            try {
                layer = std::stoi(key);
            } catch (...) {
                // A key that is not a number, or is too large for an int, becomes -1 and is
                // rejected by the range check below.
                layer = -1;
            }
            if (!IsValid(layer) || !value.is_string()) {
                Log::Error("PhysicsLayers.LoadFromJson: layer entry \"{0}\" is invalid.", key);
                return false;
            }
            next.names[layer] = value.get<std::string>();
        }
    }
    if (auto it = table.find("ignore"); it != table.end()) {
        if (!it->is_array()) {
            Log::Error("PhysicsLayers.LoadFromJson: \"ignore\" is not an array.");
            return false;
        }
        // The table describes the whole matrix: everything collides except the listed pairs.
        next.masks.fill(AllLayers);
        for (const auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                Log::Error("PhysicsLayers.LoadFromJson: an \"ignore\" entry is not a pair of names.");
                return false;
            }
            // Searches the copy and not the live table, so a pair can use names given in the same
            // document's "layers".
            auto find = [&](const std::string& n) {
                for (int i = 0; i < Count; ++i)
                    if (next.names[i] == n) return i;
                return -1;
            };
            int a = find(pair[0].get<std::string>());
            int b = find(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                Log::Error("PhysicsLayers.LoadFromJson: unknown layer in ignore pair ({0}, {1}).",
                           pair[0].get<std::string>(), pair[1].get<std::string>());
                return false;
            }
            // Clears the pair in both rows. For layers 8 and 9, row 8 loses bit 9 and row 9 loses
            // bit 8; a layer paired with itself clears its one diagonal bit.
            next.masks[a] &= ~(1u << b);
            next.masks[b] &= ~(1u << a);
        }
    }
    // "only": {"A": ["B", "C"]} makes A meet nothing but B and C (both sides of each pair change).
    if (auto it = table.find("only"); it != table.end()) {
        if (!it->is_object()) {
            Log::Error("PhysicsLayers.LoadFromJson: \"only\" is not an object.");
            return false;
        }
        auto find = [&](const std::string& n) {
            for (int i = 0; i < Count; ++i)
                if (next.names[i] == n) return i;
            return -1;
        };
        for (auto& [name, partners] : it->items()) {
            int a = find(name);
            if (a < 0 || !partners.is_array()) {
                Log::Error("PhysicsLayers.LoadFromJson: \"only\" entry \"{0}\" is invalid.", name);
                return false;
            }
            // Partners are gathered first, so the row is rewritten in one pass. An empty list
            // leaves 0, a layer that collides with nothing, itself included.
            uint32_t keep = 0;
            for (const auto& p : partners) {
                int b = p.is_string() ? find(p.get<std::string>()) : -1;
                if (b < 0) {
                    Log::Error("PhysicsLayers.LoadFromJson: \"only\" entry \"{0}\" names an unknown layer.", name);
                    return false;
                }
                keep |= 1u << b;
            }
            // Rewrites all 32 pairs of layer a, overriding "ignore" for them. If a is 8 and keep
            // is 1, row 8 becomes 1, row 0 gains bit 8 and the other rows lose it. An entry
            // handled later wins the pair it shares with an earlier one.
            for (int b = 0; b < Count; ++b) {
                bool collide = (keep >> b) & 1u;
                next.masks[a] = collide ? (next.masks[a] | (1u << b)) : (next.masks[a] & ~(1u << b));
                next.masks[b] = collide ? (next.masks[b] | (1u << a)) : (next.masks[b] & ~(1u << a));
            }
        }
    }
    // Taken from the live table, so the number moves forward on each successful load, even when
    // the masks come out the same.
    next.version = Table().version + 1;
    Table() = std::move(next);
    return true;
}

}  // namespace engine
