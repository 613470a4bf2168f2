/*
 * Plays a controller by hand-fed time steps. For each layer in turn, Update lets Evaluate start at
 * most one transition, has Advance move the playing states and collect their events, and makes the
 * incoming state current once its cross-fade is over. Parameters are found by name hash, held as
 * floats and shared by the layers, so a trigger used up by one layer is already clear when a later
 * layer looks at it. The layers point into the controller, which the shared pointer keeps alive.
 */
#include "engine/anim/AnimatorRuntime.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

}  // namespace

// 32-bit FNV-1a. The arithmetic is unsigned so that overflow wraps, and the bytes are read as
// unsigned char so that values above 127 are not sign-extended into the XOR.
int AnimatorRuntime::StringToHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void AnimatorRuntime::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Compared by pointer, so an equal table loaded a second time counts as a new controller and
    // resets everything.
    if (controller == _controller) return;
    _controller = std::move(controller);
    _params.clear();
    _layers.clear();
    if (!_controller) return;
    for (const auto& p : _controller->parameters) _params.push_back({StringToHash(p.name), p.type, p.defaultValue});
    for (const auto& l : _controller->layers) {
        Layer layer;
        // Points into the controller's own vector and is valid only while _controller holds it;
        // that is why the layers are rebuilt whenever the controller changes.
        layer.desc = &l;
        layer.weight = l.defaultWeight;
        // A default name that is not found gives -1, which Evaluate and Advance both skip.
        layer.current.state = StateIndex(l, l.defaultState);
        _layers.push_back(layer);
    }
}

int AnimatorRuntime::StateIndex(const AnimatorLayerDesc& layer, const std::string& name) const {
    for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Lookup for the setters: the first parameter with the hash decides, and a type mismatch is
// reported rather than converted.
AnimatorRuntime::Param* AnimatorRuntime::Find(int hash, AnimatorParameterType type, const char* method) {
    for (auto& p : _params) {
        if (p.hash != hash) continue;
        if (p.type == type) return &p;
        Log::Warning("Animator.{0}: parameter {1} is a {2}, not a {3}.", method, hash, TypeName(p.type), TypeName(type));
        return nullptr;
    }
    // Without a controller there are no parameters at all, so the call is dropped silently.
    if (_controller) Log::Warning("Animator.{0}: parameter {1} does not exist.", method, hash);
    return nullptr;
}

// Lookup for reads and conditions: no type check and no warning, just null when absent.
const AnimatorRuntime::Param* AnimatorRuntime::Find(int hash) const {
    for (const auto& p : _params)
        if (p.hash == hash) return &p;
    return nullptr;
}

void AnimatorRuntime::SetFloat(int hash, float value) {
    if (auto* p = Find(hash, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
void AnimatorRuntime::SetInt(int hash, int value) {
    // A float holds whole numbers exactly only up to 16777216; larger ones may be rounded.
    if (auto* p = Find(hash, AnimatorParameterType::Int, "SetInteger")) p->value = static_cast<float>(value);
}
void AnimatorRuntime::SetBool(int hash, bool value) {
    if (auto* p = Find(hash, AnimatorParameterType::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
void AnimatorRuntime::SetTrigger(int hash) {
    if (auto* p = Find(hash, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1.0f;
}
void AnimatorRuntime::ResetTrigger(int hash) {
    if (auto* p = Find(hash, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0.0f;
}
float AnimatorRuntime::GetFloat(int hash) const {
    const Param* p = Find(hash);
    return p ? p->value : 0.0f;
}
int AnimatorRuntime::GetInt(int hash) const {
    const Param* p = Find(hash);
    // The cast drops the fraction, so a float parameter at 2.7 reads as 2.
    return p ? static_cast<int>(p->value) : 0;
}
bool AnimatorRuntime::GetBool(int hash) const {
    const Param* p = Find(hash);
    return p && p->value != 0.0f;
}
bool AnimatorRuntime::HasParameter(int hash) const { return Find(hash) != nullptr; }

float AnimatorRuntime::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= LayerCount()) return 0.0f;
    return _layers[layer].weight;
}

void AnimatorRuntime::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= LayerCount()) {
        if (_controller) Log::Warning("Animator.SetLayerWeight: layer {0} does not exist.", layer);
        return;
    }
    // NaN and infinities become 0. Finite values are stored without a range limit, so a reader
    // that needs 0..1 must clamp, as CharacterRig does.
    _layers[layer].weight = std::isfinite(weight) ? weight : 0.0f;
}

int AnimatorRuntime::GetLayerIndex(std::string_view name) const {
    for (size_t i = 0; i < _layers.size(); ++i)
        if (_layers[i].desc->name == name) return static_cast<int>(i);
    return -1;
}

AnimatorStateInfo AnimatorRuntime::CurrentState(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= LayerCount() || _layers[layer].current.state < 0) return info;
    const Layer& l = _layers[layer];
    info.state = &l.desc->states[l.current.state];
    info.nameHash = StringToHash(info.state->name);
    info.normalizedTime = l.current.time;
    return info;
}

AnimatorStateInfo AnimatorRuntime::NextState(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= LayerCount() || _layers[layer].next.state < 0) return info;
    const Layer& l = _layers[layer];
    info.state = &l.desc->states[l.next.state];
    info.nameHash = StringToHash(info.state->name);
    info.normalizedTime = l.next.time;
    return info;
}

bool AnimatorRuntime::IsInTransition(int layer) const {
    return layer >= 0 && layer < LayerCount() && _layers[layer].next.state >= 0;
}

float AnimatorRuntime::TransitionProgress(int layer) const {
    if (!IsInTransition(layer)) return 0.0f;
    const Layer& l = _layers[layer];
    // With fade 0.05 and fadeLength 0.2 the result is 0.25. A zero length counts as finished and
    // avoids the division.
    return l.fadeLength > 0.0f ? std::clamp(l.fade / l.fadeLength, 0.0f, 1.0f) : 1.0f;
}

bool AnimatorRuntime::Play(std::string_view state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= LayerCount()) return false;
    Layer& l = _layers[layer];
    int idx = StateIndex(*l.desc, std::string(state));
    if (idx < 0) {
        Log::Warning("Animator.Play: layer {0} has no state \"{1}\".", layer, state);
        return false;
    }
    // Nothing fires for the time jumped over, but an event lying exactly at the new time fires on
    // the next forward step, because Advance includes its start.
    l.current = {idx, std::max(0.0f, normalizedTime)};
    l.next = {};
    l.fade = l.fadeLength = 0.0f;
    return true;
}

// All conditions must hold, and a parameter that cannot be found makes the whole test fail.
bool AnimatorRuntime::ConditionsHold(const AnimatorTransitionDesc& t) const {
    for (const auto& c : t.conditions) {
        const Param* p = Find(StringToHash(c.parameter));
        if (!p) return false;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p->value != 0.0f; break;
            case AnimatorConditionMode::IfNot: ok = p->value == 0.0f; break;
            case AnimatorConditionMode::Greater: ok = p->value > c.threshold; break;
            case AnimatorConditionMode::Less: ok = p->value < c.threshold; break;
            // Exact float comparison, which suits integers and values set directly rather than
            // computed ones.
            case AnimatorConditionMode::Equals: ok = p->value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = p->value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only once a transition has been chosen. A trigger whose transition fails on another
// condition therefore stays set and can still act in a later step. Bools tested by the transition
// keep their value.
void AnimatorRuntime::ConsumeTriggers(const AnimatorTransitionDesc& t) {
    for (const auto& c : t.conditions) {
        int hash = StringToHash(c.parameter);
        for (auto& p : _params)
            if (p.hash == hash && p.type == AnimatorParameterType::Trigger) p.value = 0.0f;
    }
}

void AnimatorRuntime::Begin(Layer& layer, int state, float duration) {
    // No fade: the layer switches at once and leaves no next state, so Update advances the new
    // state within the same step.
    if (duration <= 0.0f) {
        layer.current = {state, 0.0f};
        layer.next = {};
        layer.fade = layer.fadeLength = 0.0f;
        return;
    }
    // The old state stays current and goes on playing while the new one runs from 0 beside it.
    layer.next = {state, 0.0f};
    layer.fade = 0.0f;
    layer.fadeLength = duration;
}

void AnimatorRuntime::Evaluate(int layerIndex, float) {
    Layer& layer = _layers[layerIndex];
    if (layer.next.state >= 0 || layer.current.state < 0) return;  // no interruptions
    const AnimatorLayerDesc& desc = *layer.desc;
    const AnimatorStateDesc& cur = desc.states[layer.current.state];
    // Transitions from any state come first, then those of the current state, in their order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : desc.transitions) {
            bool any = t.from.empty();
            if ((pass == 0) != any) continue;
            if (!any && t.from != cur.name) continue;
            int to = StateIndex(desc, t.to);
            // Otherwise an any-state transition on a bool that stays true would restart its own
            // target again and again.
            if (any && to == layer.current.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && !any) {
                float time = layer.current.time;
                // A loop with an exit time below 1 is tested on the fraction of its cycle: with
                // 0.8, time 2.85 passes (0.85) and 3.1 does not (0.1). In the other cases the
                // total time counts, so an exit time of 1 is reached after one full cycle and
                // stays reached.
                bool reached = (cur.loop && t.exitTime < 1.0f) ? time - std::floor(time) >= t.exitTime
                                                              : time >= t.exitTime;
                if (!reached) continue;
            }
            if (!ConditionsHold(t)) continue;
            ConsumeTriggers(t);
            Begin(layer, to, t.duration);
            return;
        }
    }
}

void AnimatorRuntime::Advance(int layerIndex, Playing& p, float dt, std::vector<AnimationEvent>& events) {
    if (p.state < 0) return;
    const AnimatorStateDesc& st = _layers[layerIndex].desc->states[p.state];
    float t0 = p.time;
    // Converts seconds to cycles: dt 0.5 at speed 2 in a state of length 4 adds 0.25.
    float t1 = t0 + dt * st.speed / st.length;
    p.time = t1;
    // A paused or backward-running state passes no events.
    if (st.events.empty() || !(t1 > t0)) return;
    // A loop can cross several cycles in one step, so each cycle touched is searched; a state that
    // does not loop has only cycle 0.
    int firstCycle = st.loop ? static_cast<int>(std::floor(t0)) : 0;
    int lastCycle = st.loop ? static_cast<int>(std::floor(t1)) : 0;
    for (int k = firstCycle; k <= lastCycle; ++k)
        for (const auto& e : st.events) {
            float at = static_cast<float>(k) + e.normalizedTime;
            // The interval includes its start and leaves out its end, so an event on the boundary
            // between two steps fires once, in the second. From 0.9 to 1.1 a loop with events at
            // 0.95 and 0 fires them in that order, at 0.95 and 1.0.
            if (at >= t0 && at < t1) events.push_back({e.name, layerIndex, st.name, e.normalizedTime});
        }
}

void AnimatorRuntime::Update(float dt, std::vector<AnimationEvent>& events) {
    if (!_controller) return;
    // Negative, NaN and infinite steps become 0: time stands still, but transitions are still
    // evaluated.
    if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    for (int i = 0; i < LayerCount(); ++i) {
        // Runs before Advance, so exit times are judged on the time reached by the previous step.
        Evaluate(i, dt);
        Layer& layer = _layers[i];
        Advance(i, layer.current, dt, events);
        if (layer.next.state >= 0) {
            Advance(i, layer.next, dt, events);
            layer.fade += dt;
            if (layer.fade + 1e-5f >= layer.fadeLength) {  // summed steps fall just short
                // The new state keeps the time it gathered during the fade, so its motion carries
                // on without a jump.
                layer.current = layer.next;
                layer.next = {};
                layer.fade = layer.fadeLength = 0.0f;
            }
        }
    }
}

}  // namespace engine
