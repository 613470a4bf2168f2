#pragma once
// The release-to-shoot hint's template, "Popup/ReleaseToShotTraining": a group over the joystick
// with the hand and its shadow, the pistol, its bullet and the target, and the caption. Nothing in
// it takes a touch, so the joystick under it keeps working. Layout and pictures come from the
// "ShotTraining/..." styles of data/screens.json.
#include <filesystem>

void RegisterShotTrainingTemplate(const std::filesystem::path& dataDir);
