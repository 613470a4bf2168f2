/*
 * Binds five scene objects in a container and injects them into the components under the game
 * root. Awake binds first because injection draws on those bindings; without a root it logs and
 * stops.
 */
#include "GameplaySceneInstaller.h"

#include "Bank.h"
#include "Battle/Player/TouchControls.h"
#include "Lobby/Inventory.h"
#include "Training/Training.h"
#include "UI/UIFactory.h"
#include "engine/core/Log.h"

void GameplaySceneInstaller::InstallBindings() {
    // Bound under the interface, so a consumer asks for IPlayerControls.
    _container.Bind<IPlayerControls>(touchControls);
    _container.Bind<Bank>(bank);
    _container.Bind<Inventory>(inventory);
    _container.Bind<UIFactory>(uiFactory);
    _container.Bind<Training>(training);
}

void GameplaySceneInstaller::Awake() {
    InstallBindings();
    if (!gameRoot) {
        engine::Log::Error("GameplaySceneInstaller: the game root is not set; nothing is injected.");
        return;
    }
    _container.InjectInto(*gameRoot);
}
