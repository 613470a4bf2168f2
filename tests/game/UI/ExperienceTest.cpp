/*
 * Checks that experience added to an Experience component turns into the right level, bar fill and
 * label texts. The component is wired by hand: slider and texts are assigned before Init, then one
 * AddExperience call is read back.
 */
#include <gtest/gtest.h>

#include "UI/Experience.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/UiFixture.h"

using namespace engine;

TEST_F(UiFixture, ExperienceLevelsUpOnAQuadraticCurve) {
    struct Case {
        float add;
        int level;
        const char* text;
        float slider;
    };
    // Level n costs 100 * n * n, so 550 pays 100 for level 1 and 400 for level 2, leaving 50 of
    // the 900 that level 3 needs. 99 stops one short of the first step.
    const Case cases[] = {{550.0f, 3, "XP: 50/900", 50.0f / 900.0f}, {99.0f, 1, "XP: 99/100", 0.99f}, {0.0f, 1, "XP: 0/100", 0.0f}};
    for (const Case& c : cases) {
        auto* o = scene->CreateGameObject("Experience", &canvas->gameObject().transform());
        auto* xp = o->AddComponent<Experience>();
        auto* sliderObject = scene->CreateGameObject("Slider", &o->transform());
        sliderObject->AddComponent<ui::RectTransform>();
        xp->_slider = sliderObject->AddComponent<ui::Slider>();
        xp->_expTMP = scene->CreateGameObject("Xp", &o->transform())->AddComponent<ui::Text>();
        xp->_levelTMP = scene->CreateGameObject("Level", &o->transform())->AddComponent<ui::Text>();
        xp->Init();
        xp->AddExperience(c.add);
        EXPECT_EQ(xp->Level(), c.level) << c.add;
        EXPECT_EQ(xp->_expTMP->GetText(), c.text);
        EXPECT_EQ(xp->_levelTMP->GetText(), std::to_string(c.level));
        EXPECT_FLOAT_EQ(xp->_slider->Value(), c.slider);
    }
}
