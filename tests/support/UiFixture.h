#pragma once
// A scene with one 540x960 screen-space canvas and helpers to make widgets and tap them.
#include <string>

#include "support/SceneFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedInput.h"

class UiFixture : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        engine::Screen::SetSize(540, 960);
        SceneFixture::TearDown();
    }

    engine::ui::Canvas* MakeCanvas(const std::string& name, int order) {
        auto* o = scene->CreateGameObject(name);
        auto* c = o->AddComponent<engine::ui::Canvas>();
        o->AddComponent<engine::ui::RectTransform>();
        c->SetSortingOrder(order);
        return c;
    }

    // A widget with an image, placed by its centre in reference units from the parent's centre.
    engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent, glm::vec2 center,
                                  glm::vec2 size) {
        auto* o = scene->CreateGameObject(name, &parent->transform());
        auto* rt = o->AddComponent<engine::ui::RectTransform>();
        rt->Place(glm::vec2(0.5f), size, center);
        o->AddComponent<engine::ui::Image>();
        return o;
    }

    engine::ui::Button* MakeButton(const std::string& name, engine::GameObject* parent, glm::vec2 center,
                                   glm::vec2 size = {100, 50}) {
        return MakeImage(name, parent, center, size)->AddComponent<engine::ui::Button>();
    }

    engine::ui::EventSystem& Events() { return engine::ui::EventSystem::Of(*scene); }
    engine::ui::ScriptedInput& Input() { return engine::ui::ScriptedInput::Of(*scene); }

    // Screen point of a reference-space point on the root canvas (540x960 at scale 1).
    static glm::vec2 Screen(glm::vec2 fromCenter) { return glm::vec2(270, 480) + fromCenter; }

    engine::ui::Canvas* canvas = nullptr;
};
