/*
 * Brings the shared services up in two phases: Awake initialises them and Start loads their data,
 * so loading begins after every Init call here has run. The bank arrives by injection, the others
 * through public fields.
 */
#include "ServiceInstaller.h"

#include "Bank.h"
#include "GameManager.h"
#include "SaveManager.h"
#include "ScriptableObject/Icons.h"
#include "Vibration.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"
#include "engine/core/Tweens.h"
#include "engine/platform/Application.h"

void ServiceInstaller::InjectDependencies(engine::Injector& injector) { injector.Call(this, &ServiceInstaller::Construct); }

void ServiceInstaller::Awake() {
    engine::Tweens::Of(GetScene()).Init();
    Vibration::Init();
    InitializeServices();
}

void ServiceInstaller::InitializeServices() {
    // The save store goes first, ahead of the services that load their data later.
    if (_saveManager) _saveManager->Init();
    else engine::Log::Error("ServiceInstaller: the reference _saveManager is not set.");
    if (_bank) _bank->Init();
    else engine::Log::Error("ServiceInstaller: no Bank was injected.");
    // Icons are optional here: a null reference is passed over without an error.
    if (_icons) _icons->Init();
    if (_gameManager) _gameManager->Init();
    else engine::Log::Error("ServiceInstaller: the reference _gameManager is not set.");
}

void ServiceInstaller::Start() { LoadServiceData(); }

void ServiceInstaller::LoadServiceData() {
    // Null references are skipped quietly, as InitializeServices has already logged them.
    if (_bank) _bank->LoadData();
    if (_gameManager) _gameManager->LoadData();
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
}
