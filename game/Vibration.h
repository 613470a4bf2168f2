#pragma once
// Short haptic pulses, allowed by the vibration setting. Only a mobile device has a vibrator; on a
// desktop every pulse is nothing. Tests install a fake mobile device.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class Vibration {
public:
    // What the haptics need of the device.
    class Device {
    public:
        virtual ~Device() = default;
        virtual bool IsMobilePlatform() const = 0;
        // The operating-system description, e.g. "Android OS 13 / API-33 (TP1A...)".
        virtual std::string OperatingSystem() const = 0;
        // Fetches the system service "vibrator" (and, when asked, the one-shot effect class).
        virtual bool FetchVibrator(bool withOneShotEffects) = 0;
        virtual void Vibrate(int64_t milliseconds) = 0;
        virtual void VibrateOneShot(int64_t milliseconds, int amplitude) = 0;
    };

    static constexpr int DefaultAmplitude = -1;
    static constexpr int OneShotEffectsApiLevel = 26;

    // Null puts the desktop device back.
    static void SetDevice(std::shared_ptr<Device> device);

    static void Init();
    static void VibratePop() { Vibrate(50); }   // every shot the player character fires
    static void VibratePeek() { Vibrate(100); } // each hit the player character takes

    // The two characters after "API-" read as a whole number; 0 when there are none.
    static int ParseApiLevel(std::string_view operatingSystem);
    static int ApiLevel();

    static void ResetForTests();

private:
    static void Vibrate(int64_t milliseconds);
};
