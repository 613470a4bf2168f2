/*
 * Turns a weapon template's JSON into checked settings, then turns those settings into components
 * on a weapon object. Parse reads through a small Reader that logs bad values and replaces them
 * with defaults; it needs the curves from LoadCurves and a map of known projectile classes
 * beforehand. AddKind later branches on the kind and takes the settings as they are, so a new
 * field needs its check in Parse. Kinds are compared as text, so a new one must be added to the
 * list, to AddKind and, unless it fires a plain Bullet, to ProjectileOf.
 */
#include "Battle/Weapons/WeaponKindBuilder.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "Audio/AudioManager.h"
#include "Audio/BossLaserSound.h"
#include "Audio/GameAudio.h"
#include "Audio/SoundPlayer.h"
#include "Battle/Weapons/Grenade.h"
#include "Battle/Weapons/Lasergun.h"
#include "Battle/Weapons/Melee.h"
#include "Battle/Weapons/Pistol.h"
#include "Battle/Weapons/Rifle.h"
#include "Battle/Weapons/RocketLaucher.h"
#include "Battle/Weapons/ShellFactory.h"
#include "Battle/Weapons/Shotgun.h"
#include "Battle/Weapons/SniperRifle.h"
#include "Battle/Weapons/Teleport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

using engine::GameObject;
using nlohmann::json;

namespace {

// Reads single members of one template and keeps the names needed for its error messages. It holds
// references, so it must not outlive the JSON and strings it was made from; Parse uses it as a
// local. An absent member silently gives the fallback or an empty value, while a present one of
// the wrong type is logged.
struct Reader {
    const json& t;
    const std::string& templateName;
    const std::string& source;

    bool Has(const char* key) const { return t.is_object() && t.contains(key); }

    // A number in its allowed range, or the kind's default with an error.
    float Number(const char* key, float fallback, bool allowZero = true) const {
        if (!Has(key)) return fallback;
        const json& v = t[key];
        if (!v.is_number()) {
            engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"{2}\" is not a number; {3} is used.", source,
                               templateName, key, fallback);
            return fallback;
        }
        const float f = v.get<float>();
        // NaN compares false with everything, so the range tests alone would let it through;
        // isfinite stops it and the infinities. With allowZero false, a width or time of 0 is
        // refused as well, while 0.01 passes.
        if (!std::isfinite(f) || f < 0.0f || (!allowZero && f == 0.0f)) {
            engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"{2}\" is {3}, which is not allowed; {4} is used.",
                               source, templateName, key, f, fallback);
            return fallback;
        }
        return f;
    }
    int Integer(const char* key, int fallback) const {
        if (!Has(key)) return fallback;
        const json& v = t[key];
        // The range is tested as long long before the value becomes an int, so 5000000000 is
        // refused instead of wrapping. 8.0 is refused too, since it is stored as a float.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1000) {
            engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"{2}\" is not a whole number from 0 to 1000; {3} is used.",
                               source, templateName, key, fallback);
            return fallback;
        }
        return v.get<int>();
    }
    bool Flag(const char* key, bool fallback) const {
        if (!Has(key)) return fallback;
        if (t[key].is_boolean()) return t[key].get<bool>();
        engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"{2}\" is not true or false.", source, templateName, key);
        return fallback;
    }
    std::string Text(const char* key) const {
        if (!Has(key)) return {};
        if (t[key].is_string()) return t[key].get<std::string>();
        engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"{2}\" is not text.", source, templateName, key);
        return {};
    }
    // Clip names; one that the game's sounds lack is warned of and stays silent.
    std::vector<std::string> Clips(const char* key) const {
        std::vector<std::string> names = Texts(key);
        for (const std::string& n : names) CheckClip(n, key);
        return names;
    }
    std::string Clip(const char* key) const {
        std::string name = Text(key);
        CheckClip(name, key);
        return name;
    }
    void CheckClip(const std::string& name, const char* key) const {
        // An empty name means no sound was wanted. Before the sounds are loaded nothing can be
        // looked up, so the check is passed over without a warning.
        if (name.empty() || !GameAudio::IsLoaded() || GameAudio::Library().Get(name)) return;
        engine::Log::Warning("WeaponKindBuilder: {0}: template \"{1}\": \"{2}\" names no clip \"{3}\"; it stays silent.",
                             source, templateName, key, name);
    }
    // Accepts one string or an array of strings. For ["a", 5, "b"] the 5 is left out and the sizes
    // 2 and 3 differ, so the error is logged, yet "a" and "b" are still returned. An empty array
    // compares 0 with 0 and gives no error.
    std::vector<std::string> Texts(const char* key) const {
        std::vector<std::string> out;
        if (!Has(key)) return out;
        const json& v = t[key];
        if (v.is_string()) return {v.get<std::string>()};
        if (v.is_array()) {
            for (const json& e : v)
                if (e.is_string()) out.push_back(e.get<std::string>());
            if (out.size() == v.size()) return out;
        }
        engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"{2}\" is not a clip name or a list of them.", source,
                           templateName, key);
        return out;
    }
};

// A clip of the game's sounds; null when it is not authored (the template check warned of it).
engine::AudioClipPtr ClipNamed(const std::string& name) {
    if (name.empty() || !GameAudio::IsLoaded()) return nullptr;
    return GameAudio::Library().Get(name);
}

engine::AudioSource* AddSource(GameObject& go) {
    auto* source = go.AddComponent<engine::AudioSource>();
    if (AudioManager* audio = AudioManager::Instance.Get())
        if (audio->SfxGroup()) source->SetOutputAudioMixerGroup(audio->SfxGroup());
    return source;
}

// A silent player when the clips are missing, so the kind never needs to check for one.
SoundPlayer* AddSoundPlayer(engine::Scene& scene, GameObject& root, const char* name, const std::vector<std::string>& names) {
    GameObject* go = scene.CreateGameObject(name, &root.transform());
    auto* player = go->AddComponent<SoundPlayer>();
    player->SetAudioSource(AddSource(*go));
    std::vector<engine::AudioClipPtr> clips;
    for (const std::string& c : names)
        if (auto clip = ClipNamed(c)) clips.push_back(clip);
    player->SetClips(std::move(clips));
    return player;
}

// With playOnAwake off, the system waits until something plays it. All particles leave in one
// burst at time 0, and the cap equals the count. Lifetimes run from 60% to 100% of the time, so
// the muzzle flash's 0.06 gives 0.036 to 0.06.
engine::ParticleSystem* Burst(engine::Scene& scene, engine::Transform* parent, const char* name, int count, float time,
                              const engine::Color& color, float size, float speed) {
    GameObject* go = scene.CreateGameObject(name, parent);
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->looping = false;
    p->playOnAwake = false;
    p->duration = time;
    p->rateOverTime = 0.0f;
    p->bursts = {engine::ParticleBurst{0.0f, count}};
    p->startLifetime = engine::FloatRange(time * 0.6f, time);
    p->startSpeed = engine::FloatRange(speed * 0.5f, speed);
    p->startSize = engine::FloatRange(size * 0.6f, size);
    p->startColor = engine::Gradient(color);
    p->shape = engine::EmitShape::Cone;
    p->coneAngle = 20.0f;
    p->shapeRadius = 0.02f;
    p->maxParticles = count;
    // Cones open along +y; these point out of the barrel.
    go->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    return p;
}

// With the flag off the weapon's pointer is set to null, which WeaponEffects::PlayMuzzleFlash
// accepts and answers with a warning.
engine::ParticleSystem* MuzzleFlash(engine::Scene& scene, engine::Transform* muzzle, const WeaponKindBuilder::Settings& s) {
    if (!s.muzzleFlash) return nullptr;
    return Burst(scene, muzzle, "MuzzleFlash", 8, 0.06f, {1.0f, 0.9f, 0.3f, 1.0f}, 0.08f, 3.0f);
}

void Casings(GameObject& root, const WeaponKindBuilder::Settings& s) {
    // Without a casing template no factory is added at all, so code that wants one must allow for
    // null, as WeaponEffects::SpawnShell does.
    if (s.shell.empty()) return;
    auto* f = root.AddComponent<ShellFactory>();
    f->_shellPrefab = s.shell;
    f->_initialShellCount = s.shellCount;
    f->_shellForce = s.shellForce;
}

const std::vector<std::string>& Kinds() {
    static const std::vector<std::string> kinds = {"Pistol",  "Rifle",    "Shotgun", "SniperRifle", "RocketLaucher",
                                                   "Grenade", "Lasergun", "Melee",   "Teleport"};
    return kinds;
}

}  // namespace

bool WeaponKindBuilder::IsKind(const std::string& kind) {
    for (const std::string& k : Kinds())
        if (k == kind) return true;
    return false;
}

std::string WeaponKindBuilder::ProjectileOf(const std::string& kind) {
    if (kind == "RocketLaucher") return "BulletRocket";
    if (kind == "Grenade") return "BulletGrenade";
    if (kind == "Lasergun") return "BulletLaser";
    if (kind == "Melee" || kind == "Teleport") return "BulletMelee";
    // Pistol, Rifle, Shotgun and SniperRifle end here, and so does a name that is no kind; Parse
    // calls this only after it has settled the kind.
    return "Bullet";
}

// Each curve stands or falls as a whole: one bad key drops it, while the others are kept. A null
// value means no curves were given and is no error.
std::map<std::string, engine::AnimationCurve> WeaponKindBuilder::LoadCurves(const json& curves, const std::string& source) {
    std::map<std::string, engine::AnimationCurve> out;
    if (curves.is_null()) return out;
    if (!curves.is_object()) {
        engine::Log::Error("WeaponKindBuilder: {0}: \"curves\" is not an object.", source);
        return out;
    }
    for (auto& [name, c] : curves.items()) {
        std::vector<engine::Keyframe> keys;
        const json* list = c.is_object() && c.contains("keys") ? &c["keys"] : nullptr;
        bool ok = list && list->is_array() && !list->empty();
        if (ok) {
            for (const json& k : *list) {
                if (!k.is_array() || k.size() != 4) {
                    ok = false;
                    break;
                }
                float v[4];
                for (int i = 0; i < 4; ++i) {
                    // Once one number is bad the rest become 0 without being converted, since get
                    // would throw on a string. [0.5, 1, "x", 2] fills v with 0.5, 1, 0, 0, and the
                    // check after the loop gives up the curve.
                    if (!k[size_t(i)].is_number()) ok = false;
                    v[i] = ok ? k[size_t(i)].get<float>() : 0.0f;
                }
                if (!ok) break;
                keys.push_back({v[0], v[1], v[2], v[3]});
            }
        }
        if (!ok) {
            engine::Log::Error("WeaponKindBuilder: {0}: curve \"{1}\" needs \"keys\" of [time, value, in, out]; it is skipped.",
                               source, name);
            continue;
        }
        out[name] = engine::AnimationCurve(std::move(keys));
    }
    return out;
}

// Fields are read whatever the kind, the curve aside, so a Pistol's settings also hold a laser
// width; AddKind copies only what its kind uses. The kind comes first because the projectile
// check, the curve and some defaults depend on it. The effect templates must be registered before
// this runs, or the Teleport check further down reports a missing effect.
WeaponKindBuilder::Settings WeaponKindBuilder::Parse(const json& t, const std::string& templateName,
                                                     const std::string& source,
                                                     const std::map<std::string, engine::AnimationCurve>& curves,
                                                     const std::string& bullet,
                                                     const std::map<std::string, std::string>& projectiles) {
    const Reader r{t, templateName, source};
    Settings s;
    s.kind = r.Text("kind");
    if (!IsKind(s.kind)) {
        engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"kind\" \"{2}\" is not a weapon kind; it is built as a Pistol.",
                           source, templateName, s.kind);
        s.kind = "Pistol";
    }
    // The pool must hand out what the kind fires, or every shot is lost.
    std::string projectile;
    // A bullet name missing from the map leaves the class empty, and the mismatch check is then
    // passed over.
    if (auto it = projectiles.find(bullet); it != projectiles.end()) projectile = it->second;
    // A Grenade may also fire a BulletRocket. A Rifle whose bullet is a BulletLaser, by contrast,
    // is reported, but its settings are still returned.
    if (!projectile.empty() && projectile != ProjectileOf(s.kind) &&
        !(s.kind == "Grenade" && projectile == "BulletRocket"))
        engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"bullet\" \"{2}\" is a {3}, but a {4} fires a {5}; its shots are lost.",
                           source, templateName, bullet, projectile, s.kind, ProjectileOf(s.kind));
    s.muzzleFlash = r.Flag("muzzleFlash", true);
    s.shotClips = r.Clips("shotClips");
    s.swingClips = r.Clips("swingClips");
    s.aimClip = r.Clip("aimClip");
    s.shotClip = r.Clip("shotClip");
    s.shell = r.Text("shell");
    s.shellCount = r.Integer("shellCount", 8);
    // A count of 0 is within Integer's range, so it is reported here and kept. With no casing
    // template the count does not matter.
    if (!s.shell.empty() && s.shellCount < 1)
        engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"shellCount\" {2} makes an empty casing ring; every shot makes a new casing.",
                           source, templateName, s.shellCount);
    s.shellForce = r.Integer("shellForce", 10);
    s.maxShotsFired = r.Integer("maxShotsFired", 3);
    s.burstFireRate = r.Number("burstFireRate", 0.05f, false);
    s.numPellets = r.Integer("numPellets", 6);
    s.aimLineWidth = r.Number("aimLineWidth", 0.03f, false);
    const bool lobs = s.kind == "Grenade" || s.kind == "RocketLaucher";
    if (lobs) {
        const std::string name = r.Text("curve");
        if (auto it = curves.find(name); it != curves.end())
            s.curve = it->second;
        else
            engine::Log::Warning("WeaponKindBuilder: {0}: template \"{1}\": no curve \"{2}\"; the flight eases linearly.",
                                 source, templateName, name);
    }
    // The defaults differ by kind: with no number given, a Grenade gets 2.5 and 1.75, the others
    // 2.0 and 2.0. Zero is refused, so the struct's initial 0 does not survive this step.
    s.explosionRadius = r.Number("explosionRadius", s.kind == "Grenade" ? 2.5f : 2.0f, false);
    s.flightTime = r.Number("flightTime", s.kind == "Grenade" ? 1.75f : 2.0f, false);
    s.useRandomBulletSpread = r.Flag("useRandomBulletSpread", false);
    s.widthLaser = r.Number("widthLaser", 1.0f, false);
    s.attackSphereRange = r.Number("attackSphereRange", 1.0f, false);
    // The built-in effect name stays only when the member is absent. A present value that is not
    // text turns into an empty name, which for a Teleport then goes through the template check
    // below.
    if (r.Has("teleportParticle")) s.teleportParticle = r.Text("teleportParticle");
    if (s.kind == "Teleport" && !engine::Scene::HasTemplate(s.teleportParticle))
        engine::Log::Error("WeaponKindBuilder: {0}: template \"{1}\": \"teleportParticle\" \"{2}\" is no template; no effect is shown.",
                           source, templateName, s.teleportParticle);
    return s;
}

// Adds the components of one kind and hands the weapon back so the caller can fill in the fields
// common to all weapons. The root must be set, since it is dereferenced at once; the model is only
// passed on to a Grenade. Sounds and the aim line get child objects of the root, while flashes and
// beams hang on the muzzle so they follow it.
Weapon* WeaponKindBuilder::AddKind(engine::Scene& scene, const Parts& parts, const Settings& s) {
    GameObject& root = *parts.root;
    const std::string& kind = s.kind;
    if (kind == "Rifle") {
        Casings(root, s);
        auto* w = root.AddComponent<Rifle>();
        w->_muzzleFlash = MuzzleFlash(scene, parts.muzzle, s);
        w->_shotSoundPlayer = AddSoundPlayer(scene, root, "ShotSound", s.shotClips);
        w->_maxShotsFired = s.maxShotsFired;
        w->_burstFireRate = s.burstFireRate;
        return w;
    }
    if (kind == "Shotgun") {
        Casings(root, s);
        auto* w = root.AddComponent<Shotgun>();
        w->_muzzleFlash = MuzzleFlash(scene, parts.muzzle, s);
        w->_shotSoundPlayer = AddSoundPlayer(scene, root, "ShotSound", s.shotClips);
        w->_numPellets = s.numPellets;
        return w;
    }
    if (kind == "SniperRifle") {
        Casings(root, s);
        auto* w = root.AddComponent<SniperRifle>();
        w->_muzzleFlash = MuzzleFlash(scene, parts.muzzle, s);
        w->_shotSoundPlayer = AddSoundPlayer(scene, root, "ShotSound", s.shotClips);
        GameObject* lineObject = scene.CreateGameObject("AimLine", &root.transform());
        auto* line = lineObject->AddComponent<engine::LineRenderer>();
        // The points are given in world space, so the line must be placed afresh as the weapon
        // moves. It starts disabled, with room for its start and its end.
        line->useWorldSpace = true;
        line->SetWidth(s.aimLineWidth, s.aimLineWidth);
        line->SetColors({1.0f, 0.1f, 0.1f, 0.9f}, {1.0f, 0.1f, 0.1f, 0.6f});
        line->SetPositionCount(2);
        line->SetEnabled(false);
        w->_lineRenderer = line;
        return w;
    }
    if (kind == "RocketLaucher") {
        auto* w = root.AddComponent<RocketLaucher>();
        w->_muzzleFlash = MuzzleFlash(scene, parts.muzzle, s);
        w->_shotSoundPlayer = AddSoundPlayer(scene, root, "ShotSound", s.shotClips);
        w->_animationCurve = s.curve;
        w->_explosionRadius = s.explosionRadius;
        w->_flightTime = s.flightTime;
        w->_useRandomBulletSpread = s.useRandomBulletSpread;
        return w;
    }
    if (kind == "Grenade") {
        auto* w = root.AddComponent<Grenade>();
        w->_shotSoundPlayer = AddSoundPlayer(scene, root, "ShotSound", s.shotClips);
        w->_animationCurve = s.curve;
        w->_model = parts.model;
        w->_explosionRadius = s.explosionRadius;
        w->_flightTime = s.flightTime;
        return w;
    }
    if (kind == "Lasergun") {
        auto* w = root.AddComponent<Lasergun>();
        w->_widthLaser = s.widthLaser;
        // The aim: a thin red beam that streams while the laser charges.
        engine::ParticleSystem* beam = Burst(scene, parts.muzzle, "Beam", 30, 0.6f, {1.0f, 0.15f, 0.1f, 1.0f}, 0.05f, 6.0f);
        // Burst sets up a single shot, so the beam is turned into a stream here. Clearing the
        // bursts matters, or each loop would throw 30 particles on top of the steady rate. At 50 a
        // second and at most 0.6 seconds of life, about 30 are alive at once, which fits the cap
        // Burst set.
        beam->looping = true;
        beam->rateOverTime = 50.0f;
        beam->bursts.clear();
        beam->coneAngle = 1.0f;
        w->_beamParticle = beam;
        engine::ParticleSystem* ray = Burst(scene, parts.muzzle, "Ray", 40, 0.25f, {1.0f, 0.85f, 0.8f, 1.0f}, 0.15f, 25.0f);
        ray->coneAngle = 2.0f;
        w->_rayParticle = ray;
        GameObject* soundObject = scene.CreateGameObject("LaserSound", &root.transform());
        auto* sound = soundObject->AddComponent<BossLaserSound>();
        sound->_audioSource = AddSource(*soundObject);
        sound->_clipAim = ClipNamed(s.aimClip);
        sound->_clipShot = ClipNamed(s.shotClip);
        w->_laserSound = sound;
        return w;
    }
    if (kind == "Melee" || kind == "Teleport") {
        // Both branches convert to Melee because Teleport derives from it, so the fields below are
        // set once for either.
        Melee* w = kind == "Teleport" ? root.AddComponent<Teleport>() : root.AddComponent<Melee>();
        w->attackSphereRange = s.attackSphereRange;
        // Unlike the guns' shot sounds, no player is made when there are no clips, and the
        // weapon's pointer keeps its initial value.
        if (!s.swingClips.empty()) w->_shotSoundPlayer = AddSoundPlayer(scene, root, "SwingSound", s.swingClips);
        if (auto* teleport = dynamic_cast<Teleport*>(w)) teleport->teleportParticle = s.teleportParticle;
        return w;
    }
    // Whatever matched no branch above ends as a Pistol, in step with the fallback in Parse.
    Casings(root, s);
    auto* w = root.AddComponent<Pistol>();
    w->_muzzleFlash = MuzzleFlash(scene, parts.muzzle, s);
    w->_shotSoundPlayer = AddSoundPlayer(scene, root, "ShotSound", s.shotClips);
    return w;
}
