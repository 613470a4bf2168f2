/*
 * Produces random numbers and points from one shared generator state, unless scripted values are
 * queued, which are used first. The integer Range takes from the scripted ints; Value takes from
 * the scripted floats, and so do the float Range and the sphere and circle functions built on it.
 * Results depend on the order of calls, so an added or removed draw shifts those that follow.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// xoshiro128** seeded through splitmix64: small, fast and the same on every platform.
struct RandomState {
    uint64_t seed = 0;
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
    std::deque<int> ints;
    std::deque<float> floats;
};
RandomState& St() {
    static RandomState st;
    return st;
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 31; with 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
    auto& st = St();
    st.seed = seed;
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    st.s[0] = uint32_t(a);
    st.s[1] = uint32_t(a >> 32);
    st.s[2] = uint32_t(b);
    st.s[3] = uint32_t(b >> 32);
    // An all-zero state only ever produces itself, so the generator would return 0 forever.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
}

uint64_t Random::Seed() { return St().seed; }

uint32_t Random::NextUInt32() {
    auto& s = St().s;
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range uses up neither a scripted value nor a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    auto& st = St();
    if (!st.ints.empty()) {
        int v = st.ints.front();
        st.ints.pop_front();
        // A scripted 9 in Range(0, 6) comes out as 5.
        return std::clamp(v, minInclusive, maxExclusive - 1);
    }
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Lemire's multiply-shift with rejection keeps the draw unbiased.
    uint64_t m = uint64_t(NextUInt32()) * span;
    uint32_t low = uint32_t(m);
    // The threshold is 2^32 mod span and so below span; testing low first avoids the division in
    // most draws when the span is small. For span 6 it is 4, so a low of 0 to 3 is drawn again.
    if (low < span) {
        uint32_t threshold = uint32_t(-uint32_t(span)) % uint32_t(span);
        while (low < threshold) {
            m = uint64_t(NextUInt32()) * span;
            low = uint32_t(m);
        }
    }
    // The high half is the offset, from 0 to span - 1. In Range(1, 7) a draw of 3221225472 gives
    // 4.5 * 2^32, hence offset 4 and result 5.
    return int(int64_t(minInclusive) + int64_t(m >> 32));
}

float Random::Value() {
    auto& st = St();
    if (!st.floats.empty()) {
        float v = st.floats.front();
        st.floats.pop_front();
        return std::clamp(v, 0.0f, 1.0f);
    }
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return float(NextUInt32() >> 8) / float((1u << 24) - 1u);
}

// Value can return 1, so max itself can come out, unlike in the integer overload.
float Random::Range(float min, float max) {
    float t = Value();
    return min + t * (max - min);
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        // One draw per statement: argument evaluation order is unspecified.
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        float z = Range(-1.0f, 1.0f);
        glm::vec3 p(x, y, z);
        // Rejecting the cube's corners keeps the points evenly spread. Each try uses three values:
        // scripted floats 1, 1, 1 give (1, 1, 1), which is rejected, and three more are taken.
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Points near the centre are redrawn, as dividing by a length of zero gives no direction.
        if (len > 1e-4f) return p / len;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        float x = Range(-1.0f, 1.0f);
        float y = Range(-1.0f, 1.0f);
        glm::vec2 p(x, y);
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

void Random::ScriptInts(std::deque<int> values) { St().ints = std::move(values); }
void Random::ScriptFloats(std::deque<float> values) { St().floats = std::move(values); }
void Random::ClearScript() {
    St().ints.clear();
    St().floats.clear();
}
size_t Random::ScriptedIntsLeft() { return St().ints.size(); }
size_t Random::ScriptedFloatsLeft() { return St().floats.size(); }

}  // namespace engine
