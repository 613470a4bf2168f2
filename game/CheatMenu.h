#pragma once
// The developer menu in the lobby: an icon opens a panel that picks the world and area of the next
// battle, adds money, diamonds or keys, and hides the main interface for screenshots. It changes
// the game only through the level manager and the bank.
#include <optional>
#include <string_view>
#include <vector>

#include "CurrencyType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class Bank;
class BattleLevelManager;

class CheatMenu : public engine::Component {
public:
    // Scene data.
    engine::Handle<BattleLevelManager> _battleLevelManager;
    engine::Handle<engine::ui::Button> _startBattleButton;
    // The main interface: the lobby, status-bar and popup canvases.
    std::vector<engine::Handle<engine::ui::Canvas>> _mainCanvas;
    engine::Handle<engine::GameObject> _cheatMenuImage;
    engine::Handle<engine::GameObject> _menuPanel;
    engine::Handle<engine::ui::Image> _interfaceSwitchingImage;
    engine::Handle<engine::ui::RectTransform> _handleInterfaceRect;
    engine::Color _onColor{0.298f, 0.686f, 0.314f, 1.0f};
    engine::Color _offColor{0.451f, 0.451f, 0.478f, 1.0f};
    engine::Handle<engine::ui::InputField> _currencyInputField;
    engine::Handle<engine::ui::InputField> _worldInputField;
    engine::Handle<engine::ui::InputField> _subAreaInputField;
    engine::Handle<engine::ui::Text> _currentArea;
    engine::Handle<engine::ui::Button> cheatButton, closeButton, interfaceButton, moneyButton, gemsButton, keysButton,
        selectButton;

    void Construct(Bank* bank) { _bank = bank; }
    void InjectDependencies(engine::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    bool InterfaceActive() const { return _interfaceActive; }
    float HandleDistance() const { return _handleXSwithcing; }

    // Optional spaces around an optional sign and digits, within the 32-bit range; else nothing.
    static std::optional<int> ReadWholeNumber(std::string_view text);
    static constexpr int MaxAreas = 6;

private:
    void OnCheatClicked();
    void OnCloseClicked();
    void OnSelectClicked();
    void OnInterfaceClicked();
    void OnMoneyClicked();
    void OnGemsClicked();
    void OnKeysClicked();
    void ShowIcon();
    void HideIcon();
    void AddFromInput(CurrencyType type, const char* message);
    void SetInterfaceActive(bool active);
    void ShowMainInterface(bool show);
    void RefreshAreaText();
    void Unsubscribe();

    struct HiddenCanvas {
        engine::Handle<engine::ui::CanvasGroup> group;
        bool added = false;  // the group is ours, made for hiding
        bool enabled = false;
        float alpha = 1.0f;
        bool interactable = true, blocksRaycasts = true;
    };

    Bank* _bank = nullptr;
    bool _interfaceActive = true;
    float _handleXSwithcing = 0.0f;
    bool _subscribed = false;
    std::vector<HiddenCanvas> _hidden;
};
