/*
 * Sends short pulses to a replaceable device, through one state shared by the static methods. Init
 * must run after SetDevice, because setting a device clears the vibrator flag and the API level.
 * Until Init has got a vibrator from a mobile device, Vibrate returns without a pulse.
 */
#include "Vibration.h"

#include "SharedData.h"
#include "engine/platform/Application.h"

namespace {
// This build runs on desktops, which have no vibrator service to fetch.
class DesktopDevice final : public Vibration::Device {
public:
    bool IsMobilePlatform() const override { return engine::Application::IsMobilePlatform(); }
    std::string OperatingSystem() const override { return engine::Application::OperatingSystem(); }
    bool FetchVibrator(bool) override { return false; }
    void Vibrate(int64_t) override {}
    void VibrateOneShot(int64_t, int) override {}
};

struct State {
    std::shared_ptr<Vibration::Device> device = std::make_shared<DesktopDevice>();
    bool hasVibrator = false;
    int apiLevel = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Vibration::SetDevice(std::shared_ptr<Device> device) {
    S().device = device ? std::move(device) : std::make_shared<DesktopDevice>();
    S().hasVibrator = false;
    S().apiLevel = 0;
}

// Both characters must be digits, so "API-33" gives 3 * 10 + 3 = 33, while a text ending in
// "API-9" gives 0.
int Vibration::ParseApiLevel(std::string_view os) {
    size_t at = os.find("API-");
    if (at == std::string_view::npos || at + 6 > os.size()) return 0;
    char a = os[at + 4], b = os[at + 5];
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

int Vibration::ApiLevel() { return S().apiLevel; }

void Vibration::Init() {
    State& s = S();
    s.hasVibrator = false;
    s.apiLevel = 0;
    if (!s.device->IsMobilePlatform()) return;
    s.apiLevel = ParseApiLevel(s.device->OperatingSystem());
    // The level is parsed first, as it decides whether the one-shot effects are fetched too;
    // Vibrate later branches on the same threshold.
    s.hasVibrator = s.device->FetchVibrator(s.apiLevel >= OneShotEffectsApiLevel);
}

void Vibration::Vibrate(int64_t milliseconds) {
    State& s = S();
    if (!SharedData::Vibrate || !s.device->IsMobilePlatform() || !s.hasVibrator) return;
    if (s.apiLevel >= OneShotEffectsApiLevel)
        s.device->VibrateOneShot(milliseconds, DefaultAmplitude);
    else
        s.device->Vibrate(milliseconds);
}

void Vibration::ResetForTests() { SetDevice(nullptr); }
