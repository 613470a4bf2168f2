#pragma once
// Which tutorial steps are finished: one bit per step, saved as "trainingProgress".
#include <memory>

#include "Training/TrainingType.h"
#include "engine/core/Component.h"

class AreaData;

class Training : public engine::Component {
public:
    // The tutorial battle's level data, played while the battle tutorial is open; set by the scene.
    std::shared_ptr<const AreaData> areaData;

    static constexpr int SortOrder = 11;

    void Init();
    bool IsTrainingComplete(TrainingType type) const;
    // Sets the bit, reports the step and stores the mask, whether or not it was set before.
    void CompleteTraining(TrainingType type);
    static void CustomEventTutorial(TrainingType type);

    int Progress() const { return _trainingProgress; }

private:
    static int Bit(TrainingType type) { return int(type) & 31; }
    int _trainingProgress = 0;
};
