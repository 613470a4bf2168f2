/*
 * Decides which canvases are enabled and in what order they overlap. SwitchTo picks the lobby or
 * battle canvas from a map that Init builds, while the shop and status bar are shown and hidden by
 * their own calls on top of that. The status bar's override flag can be saved before a temporary
 * change and restored afterwards. SetCanvases must come before Init, which copies the handles.
 */
#include "UI/CanvasSwitcher.h"

#include "GameManager.h"
#include "engine/core/Log.h"

void CanvasSwitcher::SetCanvases(engine::ui::Canvas* lobby, engine::ui::Canvas* battle, engine::ui::Canvas* shop,
                                 engine::ui::Canvas* statusBar) {
    _lobby = lobby;
    _battle = battle;
    _shop = shop;
    _statusBar = statusBar;
}

void CanvasSwitcher::Init() {
    // Gives RestoreStatusBarOverrideSorting a value to return to even if nothing was saved before
    // it.
    if (engine::ui::Canvas* bar = _statusBar.Get()) _statusBarOverrideSorting = bar->OverrideSorting();
    _modeToCanvas = {{GameMode::Lobby, _lobby}, {GameMode::Battle, _battle}};
}

void CanvasSwitcher::SetCanvasState(engine::ui::Canvas* canvas, bool enabled, bool overrideSorting, int order) {
    if (!canvas) return;
    // The order counts only with the override: ShopShow(true) sets 11, ShopShow(false) sets 0.
    const int sortingOrder = overrideSorting ? order : 0;
    if (enabled) {
        canvas->SetEnabled(true);
        canvas->SetOverrideSorting(overrideSorting);
        canvas->SetSortingOrder(sortingOrder);
    } else {
        // The sorting is reset while the canvas is still enabled, and disabling comes last; the
        // branch above enables first for the same reason.
        canvas->SetOverrideSorting(overrideSorting);
        canvas->SetSortingOrder(sortingOrder);
        canvas->SetEnabled(false);
    }
}

void CanvasSwitcher::SwitchTo(GameMode mode) {
    for (auto& [canvasMode, handle] : _modeToCanvas)
        if (engine::ui::Canvas* canvas = handle.Get()) canvas->SetEnabled(canvasMode == mode);
    if (engine::ui::Canvas* bar = _statusBar.Get()) {
        if (mode == GameMode::Lobby) bar->SetEnabled(true);
        else if (mode == GameMode::Battle) bar->SetEnabled(false);
    }
}

void CanvasSwitcher::ShopShow(bool overrideSorting) {
    SetCanvasState(_lobby.Get(), false, false, 0);
    SetCanvasState(_shop.Get(), true, overrideSorting, _sortOrderShop);
}

void CanvasSwitcher::ShopHide() {
    SetCanvasState(_shop.Get(), false, false, 0);
    // A shop closed during a battle must not bring the lobby canvas up over it.
    if (GameManager::GameMode == GameMode::Lobby) SetCanvasState(_lobby.Get(), true, false, 0);
}

void CanvasSwitcher::StatusBarShow(bool overrideSorting) {
    SetCanvasState(_statusBar.Get(), true, overrideSorting, _sortOrderStatusBar);
}

void CanvasSwitcher::StatusBarHide() { SetCanvasState(_statusBar.Get(), false, false, 0); }

void CanvasSwitcher::SaveStatusBarOverrideSorting() {
    if (engine::ui::Canvas* bar = _statusBar.Get()) _statusBarOverrideSorting = bar->OverrideSorting();
}

// Puts back the flag and the matching order, but leaves the bar enabled or disabled as it is.
void CanvasSwitcher::RestoreStatusBarOverrideSorting() {
    engine::ui::Canvas* bar = _statusBar.Get();
    if (!bar) return;
    bar->SetOverrideSorting(_statusBarOverrideSorting);
    bar->SetSortingOrder(_statusBarOverrideSorting ? _sortOrderStatusBar : 0);
}
