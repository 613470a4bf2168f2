#pragma once
// The read-only face of a weapon.
#include "engine/core/IObservable.h"

class IWeaponInfo {
public:
    virtual ~IWeaponInfo() = default;
    virtual int Damage() const = 0;
    virtual float Range() const = 0;
    virtual int MaxAmmo() const = 0;
    virtual float ReloadTime() const = 0;
    // Both hand their current value to a new subscriber, then every change.
    virtual engine::IObservable<int> Ammo() const = 0;
    virtual engine::IObservable<float> ReloadTimer() const = 0;
};
