/*
 * Reads commands line by line, runs each against the game host and writes answers as flushed lines
 * of JSON. The driver advances the game only through Step, so the game stands still between
 * commands unless a command asks for frames. Gesture commands queue scripted input and then step
 * until it is used up. Failures go through Error, which marks the whole run as failed but lets
 * later lines run. A held press is carried from one command to the next: press sets it and release
 * needs it.
 */
#include "AutomationDriver.h"

#include "AdAutomation.h"
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "GameHost.h"
#include "StandInBullet.h"
#include "Battle/Bullets/IDamageable.h"
#include "Battle/Player/PlayerController.h"
#include "engine/core/Inspectable.h"
#include "engine/core/Log.h"
#include "SaveManager.h"
#include "engine/core/DateTime.h"
#include "engine/save/SaveCodec.h"
#include "engine/core/DeviceClock.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Automation.h"
#include "engine/ui/ScriptedInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {
// The object tree as compact JSON, written straight into one string: building it as a JSON value
// first cost more than the frames it describes (the process-start benchmark asks for it each
// frame). Strings go through the JSON library, so escaping is as before.
void AppendString(std::string& out, const std::string& s) { out += nlohmann::json(s).dump(); }

// Appends one object and, by recursion, everything below it. Destroyed components and children are
// left out, so an answer can be shorter than the engine's own lists.
void AppendTree(std::string& out, engine::GameObject& go) {
    out += "{\"name\":";
    AppendString(out, go.Name());
    out += go.ActiveSelf() ? ",\"active\":true" : ",\"active\":false";
    out += go.ActiveInHierarchy() ? ",\"activeInHierarchy\":true" : ",\"activeInHierarchy\":false";
    out += ",\"components\":[";
    // Collected in the same pass but written after the components array is closed. With A on and B
    // off the result is "components":["A","B"],"disabled":["B"]; with nothing off the "disabled"
    // key is absent.
    std::string disabled;
    bool first = true;
    for (auto& c : go.Components())
        if (!c->IsDestroyed()) {
            std::string type = c->TypeName();
            if (!first) out += ',';
            first = false;
            AppendString(out, type);
            if (!c->Enabled()) {
                if (!disabled.empty()) disabled += ',';
                AppendString(disabled, type);
            }
        }
    out += ']';
    // A switched-off component (a joystick during an elevator ride) takes no input.
    if (!disabled.empty()) out += ",\"disabled\":[" + disabled + "]";
    out += ",\"children\":[";
    first = true;
    for (engine::Transform* t : go.transform().Children())
        if (!t->gameObject().IsDestroyed()) {
            if (!first) out += ',';
            first = false;
            AppendTree(out, t->gameObject());
        }
    out += "]}";
}

// Picks the JSON form by the type the value holds: a date becomes its text, a record list is
// converted explicitly, and the other types convert by themselves. A new alternative in SaveValue
// must convert to JSON or get its own branch, or this does not compile.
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
// Reads the next word as a finite number; false when it is missing or not wholly one ("3junk").
bool ReadNumber(std::istream& in, float& value) {
    std::string word;
    if (!(in >> word)) return false;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // from_chars also accepts "inf" and "nan", so the finite check is needed to keep them out of
    // positions and deltas. A value too large for a float is refused through ec.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Longest run of frames one command may ask for.
constexpr int kMaxFrames = 10'000'000;

// Reads the next word as a whole count in [least, kMaxFrames]; false otherwise.
bool ReadFrames(std::istream& in, int& value, int least) {
    std::string word;
    if (!(in >> word)) return false;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    // The upper bound also leaves room for callers to add the play-out slack without overflowing
    // an int. The lower bound is the caller's: frames allows 0, the gestures need at least 1.
    return ec == std::errc() && ptr == end && value >= least && value <= kMaxFrames;
}

// The bytes of a line that is not valid UTF-8, printable: ASCII as it is, the rest as \xNN.
std::string Escaped(const std::string& text) {
    // The JSON library throws when it writes a string that is not valid UTF-8, so a bad line has
    // to pass through here before it can be quoted in an error.
    std::string out;
    // Unsigned, so a byte such as 0xff prints as \xff and not as a sign-extended negative number.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            // Holds exactly one escape: backslash, x, two hex digits and the closing zero.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

// The rest of the line, without the spaces around it.
std::string RestOfLine(std::istream& in) {
    std::string rest;
    std::getline(in, rest);
    // Spaces inside the text are kept, so an object name may contain them. The carriage return is
    // trimmed for scripts with Windows line endings; a blank rest gives an empty string, which
    // callers treat as a missing argument.
    size_t b = rest.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = rest.find_last_not_of(" \t\r");
    return rest.substr(b, e - b + 1);
}

// The object at PATH, as Scene::Find finds it; a segment "Name#N" takes the N-th child of that
// name (from 0, in tree order), so that same-named siblings (enemies of one kind) can be told apart.
engine::GameObject* FindObject(engine::Scene& scene, const std::string& path) {
    // Paths without a number go to the scene's own lookup; only numbered ones are walked here.
    if (path.find('#') == std::string::npos) return scene.Find(path);
    std::vector<engine::Transform*> level;
    for (engine::GameObject* r : scene.Roots()) level.push_back(&r->transform());
    engine::Transform* at = nullptr;
    size_t begin = 0;
    // Each turn resolves one segment among the objects of the current level, then goes down to the
    // children of the match. A trailing slash leaves an empty last segment, which has to match a
    // name like the others.
    while (begin <= path.size()) {
        size_t slash = path.find('/', begin);
        std::string segment = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        // A segment without a number means the first match, the same as "#0".
        int index = 0;
        if (size_t hash = segment.rfind('#'); hash != std::string::npos) {
            const char* first = segment.data() + hash + 1;
            const char* last = segment.data() + segment.size();
            auto [ptr, ec] = std::from_chars(first, last, index);
            // Refuses "Enemy#", "Enemy#2x" and "Enemy#-1" outright, so a mistyped number never
            // falls back to another sibling.
            if (ec != std::errc() || ptr != last || first == last || index < 0) return nullptr;
            segment.resize(hash);
        }
        at = nullptr;
        for (engine::Transform* t : level) {
            if (t->gameObject().IsDestroyed() || t->gameObject().Name() != segment) continue;
            // The index counts down over siblings of the right name only. For "Enemy#1" the first
            // Enemy sees 1 and leaves 0, and the second sees 0 and is taken. Destroyed objects are
            // skipped before this and do not count, so numbers shift when a sibling dies.
            if (index-- == 0) {
                at = t;
                break;
            }
        }
        if (!at) return nullptr;
        if (slash == std::string::npos) break;
        level = at->Children();
        begin = slash + 1;
    }
    // Inactive objects are counted and walked through on the way, but the object finally reached
    // must be active in the hierarchy.
    return at && at->gameObject().ActiveInHierarchy() ? &at->gameObject() : nullptr;
}

// The first live component of the object, or of an object below it, that takes damage.
IDamageable* DamageTargetIn(engine::GameObject& go, engine::Component*& owner) {
    // The object's own components come before its children, and each child is searched to the
    // bottom before the next. The owner is set only together with a result; hit uses it to name
    // the component, which the damage interface is not asked for.
    for (auto& c : go.Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* target = dynamic_cast<IDamageable*>(c.get())) {
            owner = c.get();
            return target;
        }
    }
    for (engine::Transform* t : go.transform().Children())
        if (!t->gameObject().IsDestroyed())
            if (IDamageable* target = DamageTargetIn(t->gameObject(), owner)) return target;
    return nullptr;
}

// Longest a scripted gesture may take to play out beyond its own frames.
constexpr int kPlayOutSlack = 10;
}  // namespace

AutomationDriver::AutomationDriver(GameHost& host, std::ostream& out)
    : _host(host), _out(out), _bullet(std::make_unique<StandInBullet>()) {}

// Defined here, where StandInBullet is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
AutomationDriver::~AutomationDriver() = default;

// The hook runs before the frame, while the last drawn one is still current. Every frame the
// driver advances must pass through here, or the hook is skipped and the count in the answers goes
// wrong.
void AutomationDriver::Step() {
    if (_beforeFrame) _beforeFrame();
    _host.StepFrame(_host.Options().fixedDelta);
    ++_frames;
}

// Idleness is tested before each frame, so with no input pending no frame is spent. The limit ends
// the wait if the input never settles, and a quit request ends it at once.
void AutomationDriver::PlayOut(int limit) {
    engine::ui::Automation automation(_host.Scene());
    for (int i = 0; i < limit && !automation.IsIdle() && !_host.QuitRequested(); ++i) Step();
}

// The failure flag is never cleared, so one bad command makes the exit code 1 even if all later
// ones succeed. The line is flushed, so a program reading through a pipe gets it before the next
// command runs.
void AutomationDriver::Error(const std::string& message) {
    _failed = true;
    _out << nlohmann::json({{"error", message}}).dump() << std::endl;
}

// Returns false for quit alone. A command that fails still returns true after reporting, so the
// rest of the script runs.
bool AutomationDriver::Execute(const std::string& rawLine) {
    // Checked before anything else because the errors and answers below quote parts of the line as
    // JSON.
    if (!engine::save::SaveCodec::IsValidText(rawLine)) {
        Error("the command is not valid UTF-8: " + Escaped(rawLine));
        return true;
    }
    std::istringstream in(rawLine);
    std::string command;
    // Blank lines and lines starting with # are skipped without an answer.
    if (!(in >> command) || command[0] == '#') return true;
    if (command == "frames") {
        int n = 0;
        if (!ReadFrames(in, n, 0)) {
            Error("frames needs a whole number from 0 to 10000000");
            return true;
        }
        // A quit request cuts the run short. The answer is the total since the driver started:
        // after "frames 5" and "frames 3" it is 8.
        for (int i = 0; i < n && !_host.QuitRequested(); ++i) Step();
        _out << nlohmann::json({{"frames", _frames}}).dump() << std::endl;
    } else if (command == "tree") {
        std::string roots = "[";
        for (engine::GameObject* r : _host.Scene().Roots()) {
            // A size of 1 means only the opening bracket has been written, so no comma is due.
            if (roots.size() > 1) roots += ',';
            AppendTree(roots, *r);
        }
        roots += ']';
        _out << roots << std::endl;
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
        // A key that is not stored answers null and is not an error.
        answer["value"] = v ? SaveValueJson(*v) : nlohmann::ordered_json(nullptr);
        _out << answer.dump() << std::endl;
    } else if (command == "tap" || command == "hold" || command == "drag") {
        std::string path;
        int frames = 0;
        float dx = 0.0f, dy = 0.0f;
        bool ok = true;
        if (command == "tap") {
            // Tap takes the whole rest of the line, so its path may contain spaces. Hold and drag
            // read more words after the path, so theirs must be a single word.
            path = RestOfLine(in);
            ok = !path.empty();
        } else if (command == "hold") {
            ok = bool(in >> path) && ReadFrames(in, frames, 1);
        } else {
            ok = bool(in >> path) && ReadNumber(in, dx) && ReadNumber(in, dy) && ReadFrames(in, frames, 1);
        }
        if (!ok) {
            Error(command == "tap"    ? "tap needs an object path"
                  : command == "hold" ? "hold needs an object path and a whole number of frames from 1 to 10000000"
                                      : "drag needs an object path, a pixel delta DX DY and a whole number of frames from 1 to 10000000");
            return true;
        }
        // Separates a wrong path, which is an error, from an object that exists but is not
        // reached, which answers "hit": false and leaves the run successful.
        if (!_host.Scene().Find(path)) {
            Error("there is no object at \"" + path + "\"; the tree command shows the paths");
            return true;
        }
        engine::ui::Automation automation(_host.Scene());
        bool hit = command == "tap"    ? automation.Tap(path)
                   : command == "hold" ? automation.PressAndHold(path, frames)
                                       : automation.Drag(path, glm::vec2(dx, dy), frames);
        // A miss advances no frames. For a hit the gesture's own length is added to the slack:
        // "hold PATH 30" may take up to 40 frames, while a tap, with frames still 0, may take 10.
        if (hit) PlayOut(frames + kPlayOutSlack);
        nlohmann::ordered_json answer;
        answer[command] = path;
        answer["hit"] = hit;
        answer["frames"] = _frames;
        _out << answer.dump() << std::endl;
    } else if (command == "press") {
        std::string path = RestOfLine(in);
        if (path.empty()) {
            Error("press needs an object path");
            return true;
        }
        // Only one press can be held, because only one point is remembered for the release.
        if (_pressed) {
            Error("a press is held already; release it first");
            return true;
        }
        engine::ui::ScriptedInput& input = engine::ui::ScriptedInput::Of(_host.Scene());
        glm::vec2 centre;
        if (!_host.Scene().Find(path) || !input.WidgetCenter(path, centre)) {
            Error("there is no active widget at \"" + path + "\"; the tree command shows the paths");
            return true;
        }
        input.Down(centre);
        _pressed = true;
        // Kept because the widget may move or vanish while it is held; release lifts the pointer
        // here and does not look the widget up again.
        _pressPoint = centre;
        // Plays out the pointer going down only. The press stays held, and other commands can
        // advance frames before release.
        PlayOut(kPlayOutSlack);
        _out << nlohmann::ordered_json({{"press", path}, {"frames", _frames}}).dump() << std::endl;
    } else if (command == "release") {
        if (!_pressed) {
            Error("release needs a press held by the press command");
            return true;
        }
        engine::ui::ScriptedInput::Of(_host.Scene()).Up(_pressPoint);
        _pressed = false;
        PlayOut(kPlayOutSlack);
        _out << nlohmann::ordered_json({{"release", true}, {"frames", _frames}}).dump() << std::endl;
    } else if (command == "timing") {
        // The report function is empty until SetFrameTiming supplies one.
        if (!_frameTiming) {
            Error("timing needs a window run with GAME_FRAME_TIMING set");
            return true;
        }
        FrameTiming t = _frameTiming();
        _out << nlohmann::ordered_json({{"timing", t.frames}, {"ms", t.averageMs}, {"cpu_ms", t.cpuMs}, {"main_thread_ms", t.mainThreadMs}}).dump() << std::endl;
    } else if (command == "joystick") {
        float x = 0.0f, z = 0.0f;
        int frames = 0;
        if (!ReadNumber(in, x) || !ReadNumber(in, z) || !ReadFrames(in, frames, 1)) {
            Error("joystick needs X and Z between -1 and 1 and a whole number of frames from 1 to 10000000");
            return true;
        }
        // Checked apart from the parsing, so a readable number outside the range gets its own
        // message.
        if (std::abs(x) > 1.0f || std::abs(z) > 1.0f) {
            Error("joystick X and Z must lie between -1 and 1");
            return true;
        }
        if (!engine::ui::Automation(_host.Scene()).HoldJoystick(x, z, frames)) {
            Error("there is no active joystick to hold now");
            return true;
        }
        PlayOut(frames + kPlayOutSlack);
        _out << nlohmann::ordered_json({{"joystick", {x, z}}, {"frames", _frames}}).dump() << std::endl;
    } else if (command == "where") {
        std::string path = RestOfLine(in);
        // Looked up with FindObject, so numbered segments such as "Enemy#2" work here, as they do
        // for inspect and hit.
        engine::GameObject* object = path.empty() ? nullptr : FindObject(_host.Scene(), path);
        if (!object) {
            Error(path.empty() ? "where needs an object path" : "there is no object at \"" + path + "\"; the tree command shows the paths");
            return true;
        }
        glm::vec3 p = object->transform().Position();
        _out << nlohmann::ordered_json({{"where", {p.x, p.y, p.z}}}).dump() << std::endl;
    } else if (command == "inspect") {
        std::string path = RestOfLine(in);
        engine::GameObject* object = path.empty() ? nullptr : FindObject(_host.Scene(), path);
        if (!object || object->IsDestroyed()) {
            Error(path.empty() ? "inspect needs an object path" : "there is no object at \"" + path + "\"; the tree command shows the paths");
            return true;
        }
        auto components = nlohmann::ordered_json::array();
        for (auto& c : object->Components()) {
            if (c->IsDestroyed()) continue;
            nlohmann::ordered_json description;
            description["type"] = c->TypeName();
            description["enabled"] = c->Enabled();
            // The component adds its own entries to the object that already holds its type and
            // enabled state. One that is not Inspectable is still listed, with just those two.
            if (auto* inspectable = dynamic_cast<const engine::Inspectable*>(c.get())) inspectable->Describe(description);
            components.push_back(std::move(description));
        }
        nlohmann::ordered_json answer;
        answer["inspect"] = path;
        answer["active"] = object->ActiveInHierarchy();
        answer["components"] = std::move(components);
        _out << answer.dump() << std::endl;
    } else if (command == "hit") {
        std::string path, word;
        long long damage = 0;
        bool ok = bool(in >> path >> word);
        if (ok) {
            auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), damage);
            // The bounds are tested on a long long, so the later cast to int cannot lose anything.
            ok = ec == std::errc() && ptr == word.data() + word.size() && damage >= 1 && damage <= 1'000'000'000;
        }
        if (!ok) {
            Error("hit needs an object path and a whole amount of damage from 1 to 1000000000");
            return true;
        }
        engine::GameObject* object = FindObject(_host.Scene(), path);
        if (!object || object->IsDestroyed()) {
            Error("there is no object at \"" + path + "\"; the tree command shows the paths");
            return true;
        }
        engine::Component* owner = nullptr;
        IDamageable* target = DamageTargetIn(*object, owner);
        if (!target) {
            Error("nothing at or below \"" + path + "\" takes damage");
            return true;
        }
        // From the character towards the target, level, at chest height.
        glm::vec3 at = target->Position();
        // Used when there is no player, or when the player stands straight above or below the
        // target.
        glm::vec3 direction(0.0f, 0.0f, 1.0f);
        if (PlayerController* player = PlayerController::Instance.Get()) {
            // With the player at (0, 0, 0) and the target at (3, 2, 4), d becomes (3, 0, 4) with
            // length 5 and the direction (0.6, 0, 0.8). The length is tested first because
            // normalizing a zero vector gives NaN.
            glm::vec3 d = at - player->transform().Position();
            d.y = 0.0f;
            if (glm::length(d) > 1e-4f) direction = glm::normalize(d);
        }
        _bullet->Aim(at + glm::vec3(0.0f, 1.0f, 0.0f), direction);
        // Read before the damage is dealt, since the hit may destroy the component that owns the
        // name.
        const std::string type = owner->TypeName();
        target->TakeDamage(int(damage), false, _bullet.get());
        _out << nlohmann::ordered_json({{"hit", path}, {"damage", damage}, {"target", type}}).dump() << std::endl;
    } else if (command == "tappable") {
        auto list = nlohmann::ordered_json::array();
        // The rectangle is derived from centre and size: a widget centred at (100, 50) and 40 by
        // 20 large answers [80, 40, 40, 20].
        for (const auto& w : engine::ui::Automation(_host.Scene()).ListTappableWidgets()) {
            nlohmann::ordered_json item;
            item["kind"] = w.kind;
            item["path"] = w.path;
            // Lower-left corner and size in window pixels, origin bottom-left.
            item["rect"] = {w.center.x - w.size.x * 0.5f, w.center.y - w.size.y * 0.5f, w.size.x, w.size.y};
            item["value"] = w.value;
            list.push_back(std::move(item));
        }
        _out << nlohmann::ordered_json({{"tappable", list}}).dump() << std::endl;
    } else if (command == "screenshot") {
        std::string file = RestOfLine(in);
        if (file.empty()) {
            Error("screenshot needs a file name");
            return true;
        }
        // The refusals go from the general to the particular: no renderer, no frame drawn yet,
        // then a failed write, each with its own message.
        if (!engine::RenderSystem::Get(_host.Scene())) {
            Error("screenshot needs a window: a --headless run draws nothing (SDL_VIDEODRIVER=offscreen renders without a display)");
            return true;
        }
        if (_frames == 0) {
            Error("screenshot needs a drawn frame; advance at least one frame first");
            return true;
        }
        if (!engine::ui::Automation(_host.Scene()).Screenshot(file)) {
            Error("no picture was written to \"" + file + "\": the renderer keeps no pixels or the file cannot be written");
            return true;
        }
        _out << nlohmann::ordered_json({{"screenshot", file}}).dump() << std::endl;
    } else if (command == "clock") {
        double seconds = 0.0;
        if (!(in >> seconds) || !std::isfinite(seconds)) {
            Error("clock needs a number of seconds (negative moves it back)");
            return true;
        }
        // The first use pins the clock to the present moment, so the shift starts from there.
        // Later uses find the override in place and add to it: 60 and then -20 leave the clock 40
        // seconds ahead of where it would be.
        if (!engine::DeviceClock::HasOverride()) engine::DeviceClock::SetOverride(engine::DeviceClock::Now());
        engine::DeviceClock::Advance(seconds);
        std::string now = engine::DeviceClock::Now().ToString();
        // The first 19 characters are YYYY-MM-DDTHH:MM:SS, the form --clock takes; the fraction of
        // a second is cut off.
        _out << nlohmann::ordered_json({{"clock", now.substr(0, 19)}}).dump() << std::endl;
    } else if (command == "text") {
        std::string path = RestOfLine(in);
        engine::GameObject* object = path.empty() ? nullptr : _host.Scene().Find(path);
        engine::ui::Text* text = object ? object->GetComponent<engine::ui::Text>() : nullptr;
        if (!text) {
            Error(path.empty() ? "text needs an object path" : "there is no text at \"" + path + "\"; the tree command shows the paths");
            return true;
        }
        _out << nlohmann::ordered_json({{"text", text->GetText()}}).dump() << std::endl;
    } else if (command == "ad") {
        std::string outcome = RestOfLine(in);
        // An empty string means the outcome was accepted; other text is the reason and becomes the
        // error.
        if (std::string why = ScriptNextRewardedAd(_host.Scene(), outcome); !why.empty()) {
            Error(why);
            return true;
        }
        _out << nlohmann::ordered_json({{"ad", outcome}}).dump() << std::endl;
    } else if (command == "type") {
        // PATH is one word; the rest of the line, after one space, is typed as it stands.
        std::string path, typed;
        in >> path;
        std::getline(in, typed);
        // Only the separating space is removed. With two spaces after the path the second is
        // typed, and spaces at the end are kept, which is why RestOfLine is not used here.
        if (!typed.empty() && typed.front() == ' ') typed.erase(0, 1);
        if (!typed.empty() && typed.back() == '\r') typed.pop_back();
        engine::GameObject* object = path.empty() ? nullptr : _host.Scene().Find(path);
        auto* field = object ? object->GetComponent<engine::ui::InputField>() : nullptr;
        if (!field) {
            Error(path.empty() ? "type needs the path of an input field and the text" : "there is no input field at \"" + path + "\"; the tree command shows the paths");
            return true;
        }
        // Focused by a tap, as a finger would, so a covered or inactive field cannot be typed into.
        if (!field->IsFocused()) {
            if (!engine::ui::Automation(_host.Scene()).Tap(path)) {
                Error("the input field at \"" + path + "\" cannot be tapped now");
                return true;
            }
            PlayOut(kPlayOutSlack);
        }
        // Tested again because a tap that reaches the widget does not prove that the field took
        // the focus. Without this the text would go to whatever holds it.
        if (!field->IsFocused()) {
            Error("the input field at \"" + path + "\" did not take the focus");
            return true;
        }
        engine::ui::EventSystem& events = engine::ui::EventSystem::Of(_host.Scene());
        events.TextInput(typed);
        events.KeyInput(engine::ui::EventSystem::EditKey::Enter);
        // The text is read back from the field after Enter, so the answer shows what the field
        // kept, which may differ from what was sent.
        _out << nlohmann::ordered_json({{"type", path}, {"text", field->GetText()}, {"frames", _frames}}).dump() << std::endl;
    } else if (command == "quit") {
        return false;
    } else {
        Error("unknown command \"" + command + "\"");
    }
    return true;
}

// Stops at the end of the input, at quit or when the game asks to close. None of these is a
// failure by itself; the exit code depends only on whether a command reported an error.
int AutomationDriver::Run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
        if (!Execute(line)) break;
        if (_host.QuitRequested()) break;
    }
    return _failed ? 1 : 0;
}

// Code 2 means that no command ran, which tells an unreadable script from one whose commands
// failed with 1. This error goes to the log and not to the stream of answers.
int AutomationDriver::RunScript(const std::string& script) {
    if (script == "-") return Run(std::cin);
    std::ifstream file(script);
    if (!file) {
        engine::Log::Error("The automation script {0} cannot be read.", script);
        return 2;
    }
    return Run(file);
}
