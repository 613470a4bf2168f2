#pragma once
// A stand-alone experience bar: a level, the experience gathered in it and the level² × 100 the
// level needs, shown on a slider and two texts.
#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class Experience : public engine::Component {
public:
    // Scene data.
    engine::Handle<engine::ui::Slider> _slider;
    engine::Handle<engine::ui::Text> _expTMP, _levelTMP;

    void Init();
    void AddExperience(float experience);

    int Level() const { return _level; }
    float CurrentExperience() const { return _currentExperience; }
    float ExperienceToNextLevel() const { return _experienceToNextLevel; }

private:
    void LevelUp();
    void UpdateUI();

    int _level = 1;
    float _currentExperience = 0.0f;
    float _experienceToNextLevel = 100.0f;
};
