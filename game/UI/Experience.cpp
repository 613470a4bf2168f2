/*
 * Keeps a level and the experience gathered towards the next one, and redraws the slider and texts
 * after each change. Experience above a threshold carries over, so one large gain can raise
 * several levels.
 */
#include "UI/Experience.h"

#include <charconv>
#include <cmath>
#include <string>

#include <limits>

namespace {
// The shortest plain text that reads back as the same float ("50", "900", "12.5").
std::string Shortest(float value) {
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}
}  // namespace

void Experience::Init() {
    _level = 1;
    _currentExperience = 0.0f;
    _experienceToNextLevel = 100.0f;
    UpdateUI();
}

void Experience::AddExperience(float experience) {
    // From the start, adding 250 passes the 100 needed, giving level 2 with 150 of 400, and the
    // loop stops there.
    _currentExperience += experience;
    // A non-finite amount would never leave the loop.
    while (std::isfinite(_currentExperience) && _experienceToNextLevel > 0.0f &&
           _currentExperience >= _experienceToNextLevel && _level < std::numeric_limits<int>::max())
        LevelUp();
    UpdateUI();
}

void Experience::LevelUp() {
    _level += 1;
    // The old threshold must be subtracted before the next line replaces it.
    _currentExperience -= _experienceToNextLevel;
    _experienceToNextLevel = float(_level) * float(_level) * 100.0f;
}

void Experience::UpdateUI() {
    if (engine::ui::Slider* slider = _slider.Get())
        slider->SetValue(_experienceToNextLevel > 0.0f ? _currentExperience / _experienceToNextLevel : 0.0f);
    if (engine::ui::Text* text = _expTMP.Get())
        text->SetText("XP: " + Shortest(_currentExperience) + "/" + Shortest(_experienceToNextLevel));
    if (engine::ui::Text* text = _levelTMP.Get()) text->SetText(std::to_string(_level));
}
