/*
 * Turns the boss list in bosses.json into scene templates, and registers one more for the boss
 * health-bar popup. Register reads the data once. Load checks each entry and fills a BossData, and
 * a lambda keeps that record until the scene instantiates the template. Only then does Build
 * create the objects, in dependency order: physics and navigation on the root, the animated rig
 * below it, the weapons on the rig's socket, the health trigger, and last the controller, which
 * receives pointers to all of these. BuildBar does the same for the popup from the styles in
 * screens.json.
 */
#include "Battle/Enemy/BossTemplates.h"

#include "Audio/AudioManager.h"
#include "Audio/BossSpinSounds.h"
#include "Audio/GameAudio.h"
#include "Battle/CharacterAnimation/CharacterAnimationBossShooter.h"
#include "Battle/Enemy/BossHelpers/RageMeter.h"
#include "Battle/Enemy/EnemyBossHealth.h"
#include "Battle/Enemy/EnemyControlles/MeleeBoss.h"
#include "Battle/Enemy/EnemyControlles/ShooterBoss.h"
#include "Battle/Enemy/EnemyControlles/TeleportingBoss.h"
#include "Battle/Enemy/EnemyData.h"
#include "Battle/Enemy/EnemyNavigationMeleeBoss.h"
#include "Battle/Enemy/KeyDrop.h"
#include "Battle/Enemy/Ragdoll.h"
#include "Battle/Enemy/RagdollOperations.h"
#include "Battle/FlashHitEffect.h"
#include "Battle/HealthBar.h"
#include "Battle/RigRenderers.h"
#include "Battle/TemplateParts.h"
#include "Battle/Weapons/BattleAnimators.h"
#include "Battle/Weapons/Weapon.h"
#include "ScriptableObject/NameGenerator.h"
#include "UI/BossHealthBar.h"
#include "UI/UIBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/anim/CharacterRig.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

using engine::Color;
using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

using TemplateParts::Child;
using TemplateParts::Layer;

namespace {

// One checked entry of the boss list. The initialisers are the defaults for keys the entry leaves
// out, and Load passes most of them back into Field as the fallback, so a default is changed here
// and nowhere else.
struct BossData {
    std::string templateName, controller, rig;
    EnemyState state = EnemyState::Idle;
    EnemyType type = EnemyType::Boss;
    float chaseRange = 8.0f, speed = 3.0f, shootDelay = 0.3f;
    bool ignoreWall = false;
    float maxRage = 100.0f, fillTime = 12.0f, drainTime = 8.0f;
    int keyCountFromBoss = 4;
    std::string weapon, secondWeapon;
    Color aura{1.0f, 0.25f, 0.1f, 1.0f};
};

// A field of the entry, or the default with an error naming the file, template and member.
template <class T>
T Field(const nlohmann::json& e, const char* key, T fallback, const std::string& source, const std::string& id) {
    auto it = e.find(key);
    // An absent key is normal and gives the default without an error. Only a key that is present
    // with the wrong type reaches the log call below: "_speed": "fast" is reported and leaves the
    // speed at 3.0.
    if (it == e.end()) return fallback;
    // The bool case must come before the arithmetic one, because bool is itself an arithmetic
    // type. There a JSON true would fail is_number and be replaced by the default.
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        // Any JSON number is accepted and converted to T, so a fraction given for an int is cut
        // off: 4.7 for keyCountFromBoss becomes 4.
        if (it->is_number()) return it->get<T>();
    } else {
        if (it->is_string()) return it->get<std::string>();
    }
    engine::Log::Error("BossTemplates: {0}: boss \"{1}\": \"{2}\" has the wrong type; the default is used.", source, id,
                       key);
    return fallback;
}

// Returns the usable entries in file order. A bad entry costs only itself, while an unreadable
// file or a missing list gives an empty vector, so the caller needs no separate failure check.
std::vector<BossData> Load(const std::filesystem::path& path) {
    std::vector<BossData> out;
    const std::string source = path.string();
    // A file that cannot be read becomes a null document. That is no object, so list is set to
    // end() and the test below catches it before the iterator is dereferenced.
    nlohmann::json doc = engine::JsonReader::ReadFile(path).value_or(nlohmann::json());
    auto list = doc.is_object() ? doc.find("bosses") : doc.end();
    if (list == doc.end() || !list->is_array()) {
        engine::Log::Error("BossTemplates: {0} is missing or has no \"bosses\" list; no boss can be made.", source);
        return out;
    }
    for (const auto& e : *list) {
        if (!e.is_object() || !e.value("template", nlohmann::json()).is_string()) {
            engine::Log::Error("BossTemplates: {0}: an entry has no \"template\" name; it is skipped.", source);
            continue;
        }
        BossData d;
        d.templateName = e["template"].get<std::string>();
        const std::string& id = d.templateName;
        // The string type has to be spelled out in these calls: from the literal fallback T would
        // be deduced as const char*, which Field cannot return from its string branch.
        d.controller = Field<std::string>(e, "controller", "", source, id);
        d.rig = Field<std::string>(e, "rig", "boss", source, id);
        // A state name that ParseState does not know leaves the default Idle in place; the type
        // below likewise stays Boss.
        if (auto s = EnemyData::ParseState(Field<std::string>(e, "_state", "Idle", source, id))) d.state = *s;
        if (d.state == EnemyState::Patrol)
            engine::Log::Warning("BossTemplates: {0}: boss \"{1}\" starts in Patrol, which no boss has.", source, id);
        if (auto t = EnemyData::ParseType(Field<std::string>(e, "EnemyType", "Boss", source, id))) d.type = *t;
        if (d.type != EnemyType::Boss)
            engine::Log::Warning("BossTemplates: {0}: boss \"{1}\" is not of type Boss.", source, id);
        d.chaseRange = Field(e, "_chaseRange", d.chaseRange, source, id);
        d.speed = Field(e, "_speed", d.speed, source, id);
        d.shootDelay = Field(e, "_shootDelay", d.shootDelay, source, id);
        d.ignoreWall = Field(e, "_ignoreWallInAttackState", d.ignoreWall, source, id);
        d.keyCountFromBoss = Field(e, "keyCountFromBoss", d.keyCountFromBoss, source, id);
        d.weapon = Field<std::string>(e, "weapon", "", source, id);
        d.secondWeapon = Field<std::string>(e, "secondWeapon", "", source, id);
        // The order is maximum, fill time, drain time, so [100, 12, 8] matches the defaults. The
        // three are taken together or not at all: a list of another length or with a non-number
        // keeps all three defaults.
        if (auto r = e.find("rage"); r != e.end() && r->is_array() && r->size() == 3 && (*r)[0].is_number() &&
                                     (*r)[1].is_number() && (*r)[2].is_number()) {
            d.maxRage = (*r)[0].get<float>();
            d.fillTime = (*r)[1].get<float>();
            d.drainTime = (*r)[2].get<float>();
        }
        if (auto a = e.find("aura"); a != e.end() && a->is_array() && a->size() == 3)
            d.aura = Color((*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>(), 1.0f);
        // Build tests for the melee and shooter names and treats whatever remains as the
        // teleporting boss, so an unknown name must be stopped here. A new controller needs both
        // this test and a branch in Build.
        if (d.controller != "MeleeBoss" && d.controller != "ShooterBoss" && d.controller != "TeleportingBoss") {
            engine::Log::Error("BossTemplates: {0}: boss \"{1}\" names an unknown controller \"{2}\"; it is skipped.",
                               source, id, d.controller);
            continue;
        }
        out.push_back(d);
    }
    return out;
}

// The glow at the boss's feet, running from the moment it appears. At 25 particles a second living
// 1.2 seconds, about 30 are alive at once. The ring's radius follows the rig scale s, but the
// particle sizes do not.
engine::ParticleSystem* Aura(engine::Scene& scene, Transform* root, const Color& color, float s) {
    GameObject* go = Child(scene, "Aura", root, {0.0f, 0.05f, 0.0f});
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->looping = true;
    p->playOnAwake = true;
    p->rateOverTime = 25.0f;
    p->startLifetime = engine::FloatRange(1.2f, 1.2f);
    p->startSpeed = engine::FloatRange(0.8f, 0.8f);
    p->startSize = engine::FloatRange(0.18f, 0.3f);
    // Each particle fades to zero alpha while its green is halved, which shifts the hue as it
    // dies: the default aura goes from (1, 0.25, 0.1) to (1, 0.125, 0.1).
    p->startColor = engine::Gradient(color, Color(color.r, color.g * 0.5f, color.b, 0.0f));
    p->sizeOverLifetimeEnd = 0.3f;
    p->shape = engine::EmitShape::Circle;
    p->shapeRadius = 0.5f * s;
    p->simulationSpace = engine::SimulationSpace::Local;
    p->material = engine::MakeMaterial(Color(1.0f), engine::BlendMode::Additive);
    return p;
}

engine::ParticleSystem* Tornado(engine::Scene& scene, Transform* root) {
    GameObject* go = Child(scene, "Tornado", root, {0.0f, 0.2f, 0.0f});
    auto* p = go->AddComponent<engine::ParticleSystem>();
    p->looping = true;
    // Stays silent until MeleeBossSpecialAttackBehaviour plays it at the start of the spin; the
    // same behaviour stops and clears it at the end.
    p->playOnAwake = false;
    p->rateOverTime = 150.0f;
    p->startLifetime = engine::FloatRange(0.45f, 0.45f);
    p->startSpeed = engine::FloatRange(2.0f, 3.5f);
    p->startSize = engine::FloatRange(0.2f, 0.4f);
    const Color swirl(0.85f, 0.85f, 0.9f, 0.7f);
    p->startColor = engine::Gradient(swirl, Color(swirl.r, swirl.g, swirl.b, 0.0f));
    p->shape = engine::EmitShape::Circle;
    p->shapeRadius = 1.6f;
    // Local space makes the live particles travel with the boss; in world space they would trail
    // behind it as it runs.
    p->simulationSpace = engine::SimulationSpace::Local;
    p->material = engine::MakeMaterial(Color(1.0f), engine::BlendMode::Transparent);
    return p;
}

// Returns null, after an error, for a missing socket, an empty name or an unregistered template,
// and the boss is then built without that weapon. The check happens when a boss is instantiated,
// so weapon templates may be registered after the boss templates but must exist before the first
// boss.
Weapon* MakeWeapon(engine::Scene& scene, Transform* socket, const std::string& name, const std::string& id) {
    if (!socket || name.empty() || !engine::Scene::HasTemplate(name)) {
        engine::Log::Error("BossTemplates: boss \"{0}\" names an unknown weapon \"{1}\".", id, name);
        return nullptr;
    }
    GameObject* w = scene.Instantiate(name, socket);
    return w ? w->GetComponentInChildren<Weapon>(true) : nullptr;
}

// Copies the plain settings into a controller. The members are matched by name at compile time, so
// a new boss class has to offer all of them under these names.
template <class Boss>
void Wire(Boss& c, const BossData& d) {
    c._state = d.state;
    c._type = d.type;
    c._chaseRange = d.chaseRange;
    c._speed = d.speed;
    c._shootDelay = d.shootDelay;
    c._ignoreWallInAttackState = d.ignoreWall;
}

// Assembles one boss under parent and returns its root. It runs anew for each instance and only
// reads d, so bosses of one template share no objects made here.
GameObject* Build(engine::Scene& scene, Transform* parent, const BossData& d) {
    const engine::RigProfile* profile = engine::RigProfile::Find(d.rig);
    if (!profile) {
        engine::Log::Error("BossTemplates: boss \"{0}\" names an unknown rig profile \"{1}\"; the default is used.",
                           d.templateName, d.rig);
        profile = &engine::RigProfile::Default();
    }
    const float s = profile->scale;
    // The object is named after the part behind the first slash: "Boss/Melee" gives "Melee".
    // Without a slash, find returns npos, adding 1 wraps to 0, and the whole name is used.
    GameObject* root = scene.CreateGameObject(d.templateName.substr(d.templateName.find('/') + 1), parent);
    root->SetLayer(Layer("Enemy", 10));
    Transform* r = &root->transform();

    auto* body = root->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    body->SetConstraints(engine::FreezeRotation);
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    // The body capsule grows with the rig, and its centre is at half its height so that it stands
    // on the root's origin. A scale of 1.5 gives height 2.7 and centre 1.35. The agent's radius
    // and height below are fixed and ignore the scale.
    capsule->SetRadius(0.35f * s);
    capsule->SetHeight(1.8f * s);
    capsule->SetCenter({0.0f, 0.9f * s, 0.0f});
    auto* agent = root->AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(0.5f);
    agent->SetHeight(2.0f);
    agent->SetSpeed(d.speed);
    agent->SetAcceleration(100.0f);
    agent->SetStoppingDistance(0.0f);
    agent->SetEnabled(false);

    const bool melee = d.controller == "MeleeBoss";
    const bool shooter = d.controller == "ShooterBoss";
    // MeleeBossSpecialAttackBehaviour casts its navigation to EnemyNavigationMeleeBoss and cannot
    // spin without it, so the melee boss must get the derived class here.
    EnemyNavigation* nav = melee ? root->AddComponent<EnemyNavigationMeleeBoss>() : root->AddComponent<EnemyNavigation>();
    nav->_agent = agent;
    nav->_rigidbody = body;
    auto* keyDrop = root->AddComponent<KeyDrop>();
    keyDrop->_boss = true;
    keyDrop->_keyCountFromBoss = d.keyCountFromBoss;
    auto* flash = root->AddComponent<FlashHitEffect>();
    auto* ragdoll = root->AddComponent<Ragdoll>();
    auto* rage = root->AddComponent<RageMeter>();
    // The numbers go in as they were read, since Load checks only that they are numbers;
    // RageMeter::ValidateData is what replaces unusable ones.
    rage->_maxRage = d.maxRage;
    rage->_rageFillTime = d.fillTime;
    rage->_rageDurationTime = d.drainTime;

    // The animator, the rig and the ragdoll live on this child, apart from the colliders and
    // navigation on the root. The controller receives it as _rotator.
    GameObject* rotator = Child(scene, "Rotator", r);
    auto* animator = rotator->AddComponent<engine::Animator>();
    CharacterAnimationEnemy* animation = nullptr;
    if (shooter) {
        auto* a = rotator->AddComponent<CharacterAnimationBossShooter>();
        // Without a current animator set the controllers stay unset, here and below, and the boss
        // is still built.
        if (BattleAnimators::Current) {
            a->_firstAnimatorController = BattleAnimators::Current->Get(WeaponLayerAnimation::Rifle);
            a->_secondAnimatorController = BattleAnimators::Current->Get(WeaponLayerAnimation::Shotgun);
        }
        animation = a;
    } else {
        animation = rotator->AddComponent<CharacterAnimationEnemy>();
    }
    if (BattleAnimators::Current)
        animator->SetRuntimeAnimatorController(BattleAnimators::Current->Get(WeaponLayerAnimation::Melee));
    animation->animator = animator;
    auto* rig = rotator->AddComponent<engine::CharacterRig>();
    // Build has to come first: the renderers, the weapon socket and the ragdoll below are all
    // taken from the finished rig.
    rig->Build(*profile);
    rig->SetAnimator(animator);
    std::vector<engine::Handle<engine::MeshRenderer>> renderers = RigRenderers::Add(*rig);

    Transform* socket = rig->WeaponSocket();
    Weapon* main = MakeWeapon(scene, socket, d.weapon, d.templateName);
    Weapon* second = MakeWeapon(scene, socket, d.secondWeapon, d.templateName);
    // Only the shooter swaps one weapon object for the other. The other bosses keep both active on
    // the same socket.
    if (shooter && second) second->gameObject().SetActive(false);  // out only during the barrage

    rig->BuildRagdoll(Layer(profile->ragdollLayer.c_str(), 13));
    auto* ragdollOperations = rotator->AddComponent<Drask::Global::System::RagdollOperations>();
    // Runs after BuildRagdoll so that the ragdoll's parts already exist when the component looks
    // for them.
    ragdollOperations->RefreshComponents();
    ragdoll->_ragdollOperations = ragdollOperations;
    ragdoll->_capsuleCollider = capsule;
    ragdoll->_skinnedMeshRenderers = renderers;

    GameObject* healthObject = Child(scene, "Health", r);
    healthObject->SetLayer(Layer("EnemyDamageable", 16));
    // A trigger slightly larger than the body capsule, 1.9 against 1.8 high and 0.45 against 0.35
    // in radius, on a layer of its own, so that hits are detected apart from the body's
    // collisions.
    auto* healthCollider = healthObject->AddComponent<engine::CapsuleCollider>();
    healthCollider->SetIsTrigger(true);
    healthCollider->SetRadius(0.45f * s);
    healthCollider->SetHeight(1.9f * s);
    healthCollider->SetCenter({0.0f, 0.95f * s, 0.0f});
    auto* health = healthObject->AddComponent<EnemyBossHealth>();
    health->_collider = healthCollider;

    engine::ParticleSystem* aura = Aura(scene, r, d.aura, s);
    // Hands the shared parts to whichever controller was added. It captures by reference and so
    // must be called after all the parts exist. The second weapon is left to the branches, because
    // each controller keeps it in a different member.
    auto fill = [&](auto* c) {
        Wire(*c, d);
        c->_navigation = nav;
        c->_health = health;
        c->_rotator = rotator;
        c->_ragdoll = ragdoll;
        c->_weapon = main;
        c->_hitEffect = flash;
        c->_rageMeter = rage;
        c->_auraParticle = aura;
        c->_keyDrop = keyDrop;
    };
    if (melee) {
        auto* c = root->AddComponent<MeleeBoss>();
        fill(c);
        c->_animationEnemy = animation;
        c->_weaponAoE = second;
        c->_tornadoParticle = Tornado(scene, r);
        GameObject* soundObject = Child(scene, "SpinSound", r);
        auto* source = soundObject->AddComponent<engine::AudioSource>();
        // The audio manager and its effects group are both optional; without them the source keeps
        // its default output.
        if (AudioManager* audio = AudioManager::Instance.Get())
            if (audio->SfxGroup()) source->SetOutputAudioMixerGroup(audio->SfxGroup());
        auto* spin = soundObject->AddComponent<BossSpinSounds>();
        spin->audioSource = source;
        spin->startSpinSound = GameAudio::Clip("boss_spin_start");
        spin->spinningSound = GameAudio::Clip("boss_spin_loop");
        spin->endSpinSound = GameAudio::Clip("boss_spin_end");
        c->_spinSounds = spin;
    } else if (shooter) {
        auto* c = root->AddComponent<ShooterBoss>();
        fill(c);
        // The cast holds because the shooter branch above created exactly this type; the two
        // conditions must stay in step.
        c->_animationEnemy = static_cast<CharacterAnimationBossShooter*>(animation);
        c->_weaponRocketLaucher = second;
    } else {
        auto* c = root->AddComponent<TeleportingBoss>();
        fill(c);
        c->_animationEnemy = animation;
        c->_teleportWeapon = second;
    }
    return root;
}

// No backdrop and nothing hit-testable: the joystick stays usable under the bar.
GameObject* BuildBar(engine::Scene& scene, Transform* parent, const nlohmann::json& styles) {
    UIBuilder b(scene, styles);
    GameObject* root = b.Node(parent, "BossHealthBar", "BossBar/Root");
    auto* rect = UIBuilder::RectOf(root);
    rect->Place({0.5f, 1.0f}, {440.0f, 84.0f}, {0.0f, -250.0f});  // under the header and the loot bar
    ui::Image* panel = b.Image(&root->transform(), "Panel", "BossBar/Panel", Color(0.08f, 0.08f, 0.12f, 0.6f));
    UIBuilder::RectOf(&panel->gameObject())->Stretch();
    panel->raycastTarget = false;

    GameObject* barObject = b.Node(&root->transform(), "HealthBar", "BossBar/Health");
    // Shifted 55 left of centre to leave room for the tag on the right: 310 and 110 together take
    // 420 of the panel's 440.
    UIBuilder::RectOf(barObject)->Place({0.5f, 1.0f}, {310.0f, 22.0f}, {-55.0f, -26.0f});
    auto* bar = barObject->AddComponent<HealthBar>();
    auto slider = [&](const char* name, Transform* p, Color track, Color fillColor) {
        return TemplateParts::Bar(scene, name, p, track, fillColor, 0.0f);
    };
    // The order matters: the damaged bar is created first and lies behind, and the current bar has
    // a fully transparent track, so the white fill shows wherever the red one has already shrunk.
    bar->_damagedSlider = slider("Damaged", &barObject->transform(), Color(0.05f, 0.05f, 0.08f, 0.9f), Color(1.0f));
    bar->_currentSlider = slider("Current", &barObject->transform(), Color(0.0f, 0.0f, 0.0f, 0.0f),
                                 Color(0.85f, 0.15f, 0.12f, 1.0f));
    ui::Text* name = b.Label(&barObject->transform(), "Name", "BossBar/Name", "", 18.0f);
    UIBuilder::RectOf(&name->gameObject())->Stretch();
    name->bold = true;
    name->color = engine::Colors::White;
    bar->_valueTMP = name;

    ui::Text* tag = b.Label(&root->transform(), "FeatureTag", "BossBar/Tag", "", 18.0f);
    UIBuilder::RectOf(&tag->gameObject())->Place({1.0f, 1.0f}, {110.0f, 22.0f}, {-60.0f, -26.0f});
    tag->bold = true;
    tag->color = Color(1.0f, 0.7f, 0.2f, 1.0f);

    ui::Slider* rage = slider("RageSlider", &root->transform(), Color(0.1f, 0.08f, 0.04f, 0.9f), Color(1.0f, 0.7f, 0.2f, 1.0f));
    UIBuilder::RectOf(&rage->gameObject())->Place({0.5f, 1.0f}, {310.0f, 10.0f}, {-55.0f, -56.0f});
    rage->SetValue(0.0f);

    auto* popup = root->AddComponent<BossHealthBar>();
    popup->healthBar = bar;
    popup->rageSlider = rage;
    popup->_featureText = tag;
    popup->_elasticCurve = BossHealthBar::DefaultElasticCurve();
    return root;
}

}  // namespace

std::vector<std::string> BossTemplates::Register(const std::filesystem::path& dataDir) {
    NameGenerator::Shared() = NameGenerator::Load(dataDir / "boss_names.json");
    nlohmann::json styles = engine::JsonReader::ReadFile(dataDir / "screens.json").value_or(nlohmann::json());
    // Anything but an object is replaced by an empty one, so BuildBar can rely on getting an
    // object. The shared pointer lets copies of the lambda use one document, which stays alive
    // after Register returns.
    auto stylesCopy = std::make_shared<nlohmann::json>(styles.is_object() ? styles : nlohmann::json::object());
    engine::Scene::RegisterTemplate(BossHealthBar::TemplateName, [stylesCopy](engine::Scene& scene, Transform* parent) {
        return BuildBar(scene, parent, *stylesCopy);
    });
    std::vector<std::string> names;
    for (const BossData& d : Load(dataDir / "bosses.json")) {
        names.push_back(d.templateName);
        // The record is captured by value because the vector from Load is gone once the loop ends,
        // while the template may be instantiated at any later time.
        engine::Scene::RegisterTemplate(d.templateName, [d](engine::Scene& scene, Transform* parent) {
            return Build(scene, parent, d);
        });
    }
    return names;
}
