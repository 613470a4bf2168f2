#pragma once
// The standard easing functions: progress in [0, 1] to eased progress. Every ease gives exactly 0
// at 0 and exactly 1 at 1; Back and Elastic overshoot in between.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Overshoot of the Back eases; amplitude and period of the Elastic ones.
constexpr float DefaultEaseOvershoot = 1.70158f;
constexpr float DefaultElasticAmplitude = 1.0f;
constexpr float DefaultElasticPeriod = 0.3f;

float EvaluateEase(Ease ease, float t);
// overshootOrAmplitude: Back's overshoot, or Elastic's amplitude; period: Elastic's period (0 for
// the default). Other eases ignore both.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period);

const char* ToString(Ease ease);
// The ease with that name ("OutBounce"), as data files give it.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
