/*
 * Maps a progress value t to an eased value and converts eases to and from their names.
 * EvaluateEase settles the end points and the default parameters first, then picks a formula; the
 * helpers above it therefore only need to hold strictly between 0 and 1. The In, Out and InOut
 * forms of a family are mirrored or half-scaled versions of one curve. The name table is indexed
 * by the enum's value.
 */
#include "engine/core/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas of the same steepness. As n equals d * d, each one reaches 1 where the next
// begins, at t = 1/d, 2/d and 2.5/d, and the last ends at 1. The added constants are the low
// points between bounces: 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
float InPow(float t, int n) { return Pow(t, n); }
float OutPow(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
// Both halves meet at 0.5. For n = 3, t = 0.25 gives 4 * 0.015625 = 0.0625 and t = 0.75 gives 1 -
// 0.125 / 2 = 0.9375.
float InOutPow(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Elastic, from the amplitude and the period.
float ElasticShift(float amplitude, float period) {
    // asin has no value above 1, so smaller amplitudes use the shift of amplitude 1: asin(1) is a
    // quarter turn, thus period / 4. Amplitude 2 gives period / 12.
    if (amplitude < 1.0f) return period / 4.0f;
    return period / (2.0f * Pi) * std::asin(1.0f / amplitude);
}
// The shift makes a * sin(...) equal -1 at u = 0, so the curve arrives at 1 whatever the amplitude
// and period. Amplitudes below 1 could not reach it and are raised.
float InElastic(float t, float a, float p) {
    if (a < 1.0f) a = 1.0f;
    float s = ElasticShift(a, p);
    float u = t - 1.0f;
    return -(a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * Pi) / p));
}
float OutElastic(float t, float a, float p) {
    if (a < 1.0f) a = 1.0f;
    float s = ElasticShift(a, p);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * Pi) / p) + 1.0f;
}
float InOutElastic(float t, float a, float p) {
    if (a < 1.0f) a = 1.0f;
    float s = ElasticShift(a, p);
    // Runs from -1 to 1, with the swing growing up to u = 0 and fading after it. Both branches
    // give 0.5 at u = 0.
    float u = 2.0f * t - 1.0f;
    if (u < 0.0f) return -0.5f * a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * Pi) / p);
    return 0.5f * a * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * (2.0f * Pi) / p) + 1.0f;
}
}  // namespace

float EvaluateEase(Ease ease, float t) { return EvaluateEase(ease, t, 0.0f, 0.0f); }

// A NaN t gives 0, because the first test is negated. An overshootOrAmplitude of 0 means the
// default, so a true zero overshoot cannot be requested.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    // The end points are exact for every ease, so that a finished tween lands on its end value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float back = overshootOrAmplitude != 0.0f ? overshootOrAmplitude : DefaultEaseOvershoot;
    const float amplitude = overshootOrAmplitude != 0.0f ? overshootOrAmplitude : DefaultElasticAmplitude;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine: return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        // Tends to 2^-10, about 0.001, as t nears 0; the exact 0 comes from the early return.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
        // Dips below 0 while t < back / (back + 1). With back = 1, t = 0.25 gives 0.03125 - 0.0625
        // = -0.03125.
        case Ease::InBack: return (back + 1.0f) * t * t * t - back * t * t;
        // Equal to 1 - InBack(1 - t), so it rises above 1 before settling.
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (back + 1.0f) * u * u * u + back * u * u;
        }
        case Ease::InOutBack: {
            // The overshoot is enlarged because each half is drawn at half height. Both halves
            // give 0.5 at t = 0.5 for any s.
            float s = back * 1.525f;
            if (t < 0.5f) return (4.0f * t * t * ((s + 1.0f) * 2.0f * t - s)) / 2.0f;
            float u = 2.0f * t - 2.0f;
            return (u * u * ((s + 1.0f) * u + s) + 2.0f) / 2.0f;
        }
        case Ease::InElastic: return InElastic(t, amplitude, period > 0.0f ? period : DefaultElasticPeriod);
        case Ease::OutElastic: return OutElastic(t, amplitude, period > 0.0f ? period : DefaultElasticPeriod);
        case Ease::InOutElastic:
            // The default period is half as long again here, since u covers twice the distance of
            // t.
            return InOutElastic(t, amplitude, period > 0.0f ? period : DefaultElasticPeriod * 1.5f);
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

namespace {
// The order must match the enum's declaration, as ToString and ParseEase cast between index and
// Ease.
constexpr const char* Names[] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
constexpr int NameCount = int(sizeof(Names) / sizeof(Names[0]));
// Catches a missing or extra name, but not two names swapped.
static_assert(NameCount == int(Ease::InOutBounce) + 1);
}  // namespace

const char* ToString(Ease ease) {
    int i = int(ease);
    return i >= 0 && i < NameCount ? Names[i] : "Unknown";
}

std::optional<Ease> ParseEase(std::string_view name) {
    // The match is exact and case-sensitive. "Unknown" from ToString is not in the table, so it
    // does not parse back.
    for (int i = 0; i < NameCount; ++i)
        if (name == Names[i]) return Ease(i);
    return std::nullopt;
}

}  // namespace engine
