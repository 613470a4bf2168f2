#pragma once
// Shows the lobby or the battle canvas with the mode, and layers the shop and status-bar canvases
// (the status bar above the shop) while the shop or an offer is open.
#include <map>

#include "GameMode.h"
#include "engine/core/Component.h"
#include "engine/ui/Canvas.h"

class CanvasSwitcher : public engine::Component {
public:
    // Scene data.
    void SetCanvases(engine::ui::Canvas* lobby, engine::ui::Canvas* battle, engine::ui::Canvas* shop,
                     engine::ui::Canvas* statusBar);

    void Init();
    void SwitchTo(GameMode mode);
    void ShopShow(bool overrideSorting);
    void ShopHide();
    void StatusBarShow(bool overrideSorting);
    void StatusBarHide();
    void SaveStatusBarOverrideSorting();
    void RestoreStatusBarOverrideSorting();

    static constexpr int _sortOrderShop = 11;
    static constexpr int _sortOrderStatusBar = 12;

private:
    static void SetCanvasState(engine::ui::Canvas* canvas, bool enabled, bool overrideSorting, int order);

    engine::Handle<engine::ui::Canvas> _lobby, _battle, _shop, _statusBar;
    std::map<GameMode, engine::Handle<engine::ui::Canvas>> _modeToCanvas;
    bool _statusBarOverrideSorting = false;
};
