/*
 * Registers a factory that builds the shot hint's object tree on request. Registration loads the
 * style data, generates the listed sprites the atlas lacks, stores the styles and then registers
 * the builder. The builder reads those styles back through Styles() and hands the finished parts
 * to a ShotTraining component.
 */
#include "Training/ShotTrainingTemplate.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "Training/ShotTraining.h"
#include "UI/UIBuilder.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteGenerator.h"

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using nlohmann::json;
namespace ui = engine::ui;

namespace {
// The function-local static is made at first use and starts as an empty object, not as null,
// because BuildShotTraining dereferences it without a test. The reference returned lets
// registration replace the pointer.
std::shared_ptr<const json>& Styles() {
    static std::shared_ptr<const json> styles = std::make_shared<json>(json::object());
    return styles;
}

// A picture that never catches a touch.
ui::Image* Picture(UIBuilder& b, Transform* parent, const char* name, const std::string& style,
                   const engine::Color& color = engine::Colors::White) {
    ui::Image* image = b.Image(parent, name, style, color);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

GameObject* BuildShotTraining(Scene& scene, Transform* parent) {
    // This copy of the pointer keeps the style set alive through the build, even if a registration
    // replaces the shared one.
    auto styles = Styles();
    UIBuilder b(scene, *styles);
    GameObject* root = b.Node(parent, "ReleaseToShotTraining", "ShotTraining/Root");
    UIBuilder::RectOf(root)->Stretch();
    GameObject* group = b.Node(&root->transform(), "Group", "ShotTraining/Group");
    Transform* g = &group->transform();

    ui::Image* shadow = Picture(b, g, "Shadow", "ShotTraining/Shadow", engine::Color(0.0f, 0.0f, 0.0f, 0.35f));
    ui::Image* hand = Picture(b, g, "Hand", "ShotTraining/Hand");
    ui::Image* pistol = Picture(b, g, "Pistol", "ShotTraining/Pistol");
    ui::Image* aim = Picture(b, g, "Target", "ShotTraining/Target");
    // Alpha 0 keeps the bullet unseen until the first Shoot fades it in.
    ui::Image* bullet = Picture(b, g, "Bullet", "ShotTraining/Bullet", engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    ui::Text* caption = b.Label(g, "Caption", "ShotTraining/Caption", "RELEASE TO SHOOT", 26.0f);
    caption->raycastTarget = false;
    caption->bold = true;
    caption->outlineColor = engine::Color(0.0f, 0.0f, 0.0f, 0.8f);  // readable over any floor

    auto* training = root->AddComponent<ShotTraining>();
    // ShotTraining::Start reads its start positions through these handles, so they have to be set
    // before it runs; a null one leaves its part at zero and unmoved.
    training->_pistolTransform = UIBuilder::RectOf(&pistol->gameObject());
    training->_bulletTransform = UIBuilder::RectOf(&bullet->gameObject());
    training->_aimTransform = UIBuilder::RectOf(&aim->gameObject());
    training->_bulletImage = bullet;
    training->_handTransform = UIBuilder::RectOf(&hand->gameObject());
    training->_shadowTransform = UIBuilder::RectOf(&shadow->gameObject());
    return root;
}
}  // namespace

void RegisterShotTrainingTemplate(const std::filesystem::path& dataDir) {
    // Begins as an empty object, so an empty dataDir or an unreadable file still leaves a set that
    // can be searched and built from.
    auto styles = std::make_shared<json>(json::object());
    if (!dataDir.empty()) {
        // A failed read becomes a null json, which fails is_object just as a file with an array at
        // its root does, so both reach the same error.
        json data = engine::JsonReader::ReadFile(dataDir / "screens.json").value_or(json());
        if (data.is_object()) *styles = std::move(data);
        else engine::Log::Error("ShotTrainingTemplate: cannot read {0}; the hint uses its built-in layout.", (dataDir / "screens.json").string());
    }
    if (auto it = styles->find("ShotTraining/Sprites"); it != styles->end() && it->is_array())
        for (const json& sprite : *it) {
            auto name = sprite.is_object() ? sprite.find("name") : sprite.end();
            // The order of the tests matters: name is compared and read only once the entry is
            // known to be an object. An entry without a string name counts as not made and still
            // goes to Generate.
            bool made = sprite.is_object() && name != sprite.end() && name->is_string() &&
                        ui::SpriteAtlas::Shared().Find(name->get<std::string>());
            // Names already in the atlas are skipped, so registering again does not generate them
            // a second time.
            if (!made) ui::SpriteGenerator::Generate(sprite, ui::SpriteAtlas::Shared(), dataDir.string());
        }
    // Stored before the template is registered, so a build started from it finds the new styles.
    // Only the pointer changes, and a set still held by a running build stays as it was.
    Styles() = styles;
    Scene::RegisterTemplate("Popup/ReleaseToShotTraining", BuildShotTraining);
}
