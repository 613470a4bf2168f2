#include "AutomationDriver.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <ostream>
#include <sstream>

#include "GameHost.h"
#include "SaveManager.h"
#include "engine/core/DateTime.h"

namespace {
nlohmann::ordered_json TreeOf(engine::GameObject& go) {
    nlohmann::ordered_json node;
    node["name"] = go.Name();
    node["active"] = go.ActiveSelf();
    node["activeInHierarchy"] = go.ActiveInHierarchy();
    auto comps = nlohmann::ordered_json::array();
    for (auto& c : go.Components())
        if (!c->IsDestroyed()) comps.push_back(c->TypeName());
    node["components"] = comps;
    auto children = nlohmann::ordered_json::array();
    for (engine::Transform* t : go.transform().Children())
        if (!t->gameObject().IsDestroyed()) children.push_back(TreeOf(t->gameObject()));
    node["children"] = children;
    return node;
}

nlohmann::ordered_json SaveValueJson(const engine::save::SaveValue& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, engine::DateTime>)
                return x.ToString();
            else if constexpr (std::is_same_v<T, engine::save::RecordList>)
                return nlohmann::ordered_json(x);
            else
                return x;
        },
        v);
}
}  // namespace

void AutomationDriver::Error(const std::string& message) {
    _failed = true;
    _out << nlohmann::json({{"error", message}}).dump() << std::endl;
}

bool AutomationDriver::Execute(const std::string& rawLine) {
    std::istringstream in(rawLine);
    std::string command;
    if (!(in >> command) || command[0] == '#') return true;
    if (command == "frames") {
        int n = 0;
        if (!(in >> n) || n < 0) {
            Error("frames needs a whole number of 0 or more");
            return true;
        }
        for (int i = 0; i < n; ++i) {
            _host.StepFrame(_host.Options().fixedDelta);
            ++_frames;
        }
        _out << nlohmann::json({{"frames", _frames}}).dump() << std::endl;
    } else if (command == "tree") {
        auto roots = nlohmann::ordered_json::array();
        for (engine::GameObject* r : _host.Scene().Roots()) roots.push_back(TreeOf(*r));
        _out << roots.dump() << std::endl;
    } else if (command == "save") {
        std::string key;
        if (!(in >> key)) {
            Error("save needs a key");
            return true;
        }
        SaveManager* save = SaveManager::instance.Get();
        if (!save) {
            Error("the save store is not running yet");
            return true;
        }
        const engine::save::SaveValue* v = save->File().Find(key);
        nlohmann::ordered_json answer;
        answer["key"] = key;
        answer["value"] = v ? SaveValueJson(*v) : nlohmann::ordered_json(nullptr);
        _out << answer.dump() << std::endl;
    } else if (command == "quit") {
        return false;
    } else {
        Error("unknown command \"" + command + "\"");
    }
    return true;
}

int AutomationDriver::Run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        if (!Execute(line)) break;
        if (_host.QuitRequested()) break;
    }
    return _failed ? 1 : 0;
}
