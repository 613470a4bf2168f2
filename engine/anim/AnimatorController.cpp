/*
 * Turns a JSON table into a read-only controller and checks its names on the way, so that the
 * runtime can look up states and parameters later. Parameters are read before layers because
 * conditions are checked against them, and a layer's states before its default and transitions for
 * the same reason. The first problem ends the parse with null and a reason. Load adds the file
 * reading and logs that reason.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {
namespace {

// Matches the exact lower-case words; on any other text it returns false and leaves `out` as it
// was.
bool ParseType(const std::string& s, AnimatorParameterType& out) {
    if (s == "float") out = AnimatorParameterType::Float;
    else if (s == "int") out = AnimatorParameterType::Int;
    else if (s == "bool") out = AnimatorParameterType::Bool;
    else if (s == "trigger") out = AnimatorParameterType::Trigger;
    else return false;
    return true;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    if (s == "if") out = AnimatorConditionMode::If;
    else if (s == "ifNot") out = AnimatorConditionMode::IfNot;
    else if (s == "greater") out = AnimatorConditionMode::Greater;
    else if (s == "less") out = AnimatorConditionMode::Less;
    else if (s == "equals") out = AnimatorConditionMode::Equals;
    else if (s == "notEqual") out = AnimatorConditionMode::NotEqual;
    else return false;
    return true;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string& error) {
    error.clear();
    auto c = std::make_shared<AnimatorController>();
    // A missing required key or a value of the wrong kind throws inside the JSON library and ends
    // in the catch below, so the explicit checks here deal only with what the library cannot
    // judge.
    try {
        c->name = j.value("name", std::string());
        for (const auto& p : j.value("parameters", nlohmann::json::array())) {
            AnimatorParameter param;
            param.name = p.at("name").get<std::string>();
            if (!ParseType(p.at("type").get<std::string>(), param.type)) {
                error = fmt::format("parameter \"{}\" has an unknown type", param.name);
                return nullptr;
            }
            if (p.contains("default")) {
                const auto& d = p.at("default");
                // Defaults of all types are kept as one float: true becomes 1, false becomes 0 and
                // the number 5 becomes 5.0.
                param.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
            }
            c->parameters.push_back(param);
        }
        auto findParam = [&](const std::string& n) -> const AnimatorParameter* {
            for (const auto& p : c->parameters)
                if (p.name == n) return &p;
            return nullptr;
        };
        for (const auto& l : j.at("layers")) {
            AnimatorLayerDesc layer;
            layer.name = l.at("name").get<std::string>();
            layer.defaultWeight = l.value("weight", 1.0f);
            for (const auto& s : l.at("states")) {
                AnimatorStateDesc st;
                st.name = s.at("name").get<std::string>();
                st.length = s.value("length", 1.0f);
                st.speed = s.value("speed", 1.0f);
                st.loop = s.value("loop", true);
                // Written as a negated comparison so that NaN is refused along with zero and
                // negatives; AnimatorRuntime::Advance divides by this length.
                if (!(st.length > 0.0f)) {
                    error = fmt::format("state \"{}\" has length {}", st.name, st.length);
                    return nullptr;
                }
                for (const auto& e : s.value("events", nlohmann::json::array()))
                    st.events.push_back({e.at("name").get<std::string>(), e.at("time").get<float>()});
                layer.states.push_back(st);
            }
            // Must come before the default is chosen, since front() on an empty vector is
            // undefined.
            if (layer.states.empty()) {
                error = fmt::format("layer \"{}\" has no states", layer.name);
                return nullptr;
            }
            // Without a "default" key the layer starts in the first state listed.
            layer.defaultState = l.value("default", layer.states.front().name);
            auto hasState = [&](const std::string& n) {
                for (const auto& s : layer.states)
                    if (s.name == n) return true;
                return false;
            };
            if (!hasState(layer.defaultState)) {
                error = fmt::format("layer \"{}\" has no default state \"{}\"", layer.name, layer.defaultState);
                return nullptr;
            }
            for (const auto& t : l.value("transitions", nlohmann::json::array())) {
                AnimatorTransitionDesc tr;
                tr.from = t.value("from", std::string("any"));
                // An empty source is what the runtime reads as "from any state", so both a missing
                // key and the word "any" end up here as an empty string.
                if (tr.from == "any") tr.from.clear();
                tr.to = t.at("to").get<std::string>();
                tr.duration = t.value("duration", 0.1f);
                tr.canTransitionToSelf = t.value("canTransitionToSelf", false);
                if (t.contains("exitTime")) {
                    // The presence of the key switches the exit test on, not its value: an
                    // exitTime of 0 still counts as having one.
                    tr.hasExitTime = true;
                    tr.exitTime = t.at("exitTime").get<float>();
                }
                // Both ends must be states of this same layer; transitions never cross layers. The
                // source is looked up only when it is not empty, because the any-state form has no
                // name to find.
                if ((!tr.from.empty() && !hasState(tr.from)) || !hasState(tr.to)) {
                    error = fmt::format("layer \"{}\" has a transition between unknown states \"{}\" and \"{}\"",
                                        layer.name, tr.from, tr.to);
                    return nullptr;
                }
                for (const auto& cj : t.value("conditions", nlohmann::json::array())) {
                    AnimatorCondition cond;
                    cond.parameter = cj.at("parameter").get<std::string>();
                    // The mode defaults to a non-zero test, so a bool or trigger condition needs
                    // nothing but its parameter name.
                    if (!ParseMode(cj.value("mode", std::string("if")), cond.mode)) {
                        error = fmt::format("condition on \"{}\" has an unknown mode", cond.parameter);
                        return nullptr;
                    }
                    cond.threshold = cj.value("threshold", 0.0f);
                    if (!findParam(cond.parameter)) {
                        error = fmt::format("condition names unknown parameter \"{}\"", cond.parameter);
                        return nullptr;
                    }
                    tr.conditions.push_back(cond);
                }
                // ConditionsHold returns true for an empty list, so without an exit time such a
                // transition would be taken as soon as its source state was evaluated.
                if (tr.conditions.empty() && !tr.hasExitTime) {
                    error = fmt::format("transition \"{}\" -> \"{}\" has neither conditions nor an exit time",
                                        tr.from, tr.to);
                    return nullptr;
                }
                layer.transitions.push_back(tr);
            }
            c->layers.push_back(std::move(layer));
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nullptr;
    }
    // An empty "layers" array gets through the loop without an error, so it is caught here.
    if (c->layers.empty()) {
        error = "the controller has no layers";
        return nullptr;
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    std::string error;
    std::optional<nlohmann::json> read = JsonReader::ReadFile(path, error);
    if (!read) {
        Log::Error("AnimatorController.Load: {0}", error);
        return nullptr;
    }
    const nlohmann::json& j = *read;
    auto c = FromJson(j, error);
    if (!c) Log::Error("AnimatorController.Load: \"{0}\": {1}.", path, error);
    return c;
}

}  // namespace engine
