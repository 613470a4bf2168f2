#pragma once
// Sets its rectangle's size to the preferred size of its layout group or text (scroll contents).
#include "engine/core/Component.h"

namespace engine::ui {

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;
    // Applied in the layout pass before this object is laid out.
    void Fit();
};

}  // namespace engine::ui
