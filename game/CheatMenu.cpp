/*
 * Wires the lobby's developer panel: Start attaches the button handlers and Unsubscribe detaches
 * the same set on destruction. Level selection and currency both go from an input field through
 * ReadWholeNumber to the level manager or the bank, and a missing one is logged instead of used.
 * Hiding the interface runs through SetInterfaceActive, which keeps the switch, the canvases and
 * the icon in step with _interfaceActive. ShowMainInterface saves the state of the canvas groups
 * in _hidden and restores it from there, so a non-empty list means the interface is hidden.
 */
#include "CheatMenu.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "Audio/AudioManager.h"
#include "Bank.h"
#include "Battle/BattleLevelManager.h"
#include "Battle/BattleLevelUI.h"
#include "GlobalEventManager.h"
#include "ScriptableObject/AreaData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Injector.h"
#include "engine/core/Log.h"

namespace {
void ButtonClick() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

// A missing field reads as empty text, which ReadWholeNumber turns into no number.
std::string InputText(const engine::Handle<engine::ui::InputField>& field) {
    const engine::ui::InputField* f = field.Get();
    return f ? f->GetText() : std::string();
}
}  // namespace

// Trims spaces, takes at most one sign and then accepts digits alone: " +5 " gives 5, while "5 0",
// "--5" and a lone "-" give nothing.
std::optional<int> CheatMenu::ReadWholeNumber(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::nullopt;
    size_t end = text.find_last_not_of(' ');
    std::string_view s = text.substr(begin, end - begin + 1);
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // The limit is one above the int maximum because the sign is not applied yet: 2147483648
        // must pass here for "-2147483648" to be read, and the range check after the loop rejects
        // it when positive.
        if (value > int64_t(std::numeric_limits<int>::max()) + 1) return std::nullopt;  // no wrap, however long
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return std::nullopt;
    return int(value);
}

void CheatMenu::InjectDependencies(engine::Injector& injector) { injector.Call(this, &CheatMenu::Construct); }

void CheatMenu::Start() {
    // The distance is kept without its sign, so the handle may stand on either side in the scene.
    // SetInterfaceActive puts it at plus the distance for on and minus for off, such as 40 and
    // -40.
    if (engine::ui::RectTransform* handle = _handleInterfaceRect.Get())
        _handleXSwithcing = std::abs(handle->AnchoredPosition().x);
    if (auto* b = cheatButton.Get()) b->onClick.AddListener(this, &CheatMenu::OnCheatClicked);
    if (auto* b = closeButton.Get()) b->onClick.AddListener(this, &CheatMenu::OnCloseClicked);
    if (auto* b = interfaceButton.Get()) b->onClick.AddListener(this, &CheatMenu::OnInterfaceClicked);
    if (auto* b = moneyButton.Get()) b->onClick.AddListener(this, &CheatMenu::OnMoneyClicked);
    if (auto* b = gemsButton.Get()) b->onClick.AddListener(this, &CheatMenu::OnGemsClicked);
    if (auto* b = keysButton.Get()) b->onClick.AddListener(this, &CheatMenu::OnKeysClicked);
    if (auto* b = selectButton.Get()) b->onClick.AddListener(this, &CheatMenu::OnSelectClicked);
    if (auto* b = _startBattleButton.Get()) b->onClick.AddListener(this, &CheatMenu::HideIcon);
    GlobalEventManager::OnBattleReturnToLobbyButtonClicked.AddListener(this, &CheatMenu::ShowIcon);
    _subscribed = true;
}

// ShowMainInterface is called directly, which restores the canvas groups without touching the
// switch handle or the icon.
void CheatMenu::OnDestroy() {
    Unsubscribe();
    // The menu never leaves the game without its interface.
    if (!_interfaceActive) ShowMainInterface(true);
}

void CheatMenu::Unsubscribe() {
    // Start sets the flag, so a menu destroyed before it started removes nothing, and a repeated
    // call does nothing.
    if (!_subscribed) return;
    _subscribed = false;
    if (auto* b = cheatButton.Get()) b->onClick.RemoveListener(this, &CheatMenu::OnCheatClicked);
    if (auto* b = closeButton.Get()) b->onClick.RemoveListener(this, &CheatMenu::OnCloseClicked);
    if (auto* b = interfaceButton.Get()) b->onClick.RemoveListener(this, &CheatMenu::OnInterfaceClicked);
    if (auto* b = moneyButton.Get()) b->onClick.RemoveListener(this, &CheatMenu::OnMoneyClicked);
    if (auto* b = gemsButton.Get()) b->onClick.RemoveListener(this, &CheatMenu::OnGemsClicked);
    if (auto* b = keysButton.Get()) b->onClick.RemoveListener(this, &CheatMenu::OnKeysClicked);
    if (auto* b = selectButton.Get()) b->onClick.RemoveListener(this, &CheatMenu::OnSelectClicked);
    if (auto* b = _startBattleButton.Get()) b->onClick.RemoveListener(this, &CheatMenu::HideIcon);
    GlobalEventManager::OnBattleReturnToLobbyButtonClicked.RemoveListener(this, &CheatMenu::ShowIcon);
}

void CheatMenu::OnCheatClicked() {
    RefreshAreaText();
    if (engine::GameObject* panel = _menuPanel.Get()) panel->SetActive(true);
    ButtonClick();
}

void CheatMenu::OnCloseClicked() {
    if (engine::GameObject* panel = _menuPanel.Get()) panel->SetActive(false);
    // Closed with the interface hidden, the icon would be gone too and nothing could bring it back.
    if (!_interfaceActive) SetInterfaceActive(true);
    ButtonClick();
}

// Both numbers are typed counting from 1 and turned into indices. An unreadable world, or one
// below 2, means the first world; an unreadable area means the first area, and a readable one is
// clamped, so "3" and "9" give world index 2 and area index 5. When the selection fails, the
// fields keep their text.
void CheatMenu::OnSelectClicked() {
    int world = 0;
    if (std::optional<int> n = ReadWholeNumber(InputText(_worldInputField)); n && *n > 1) world = *n - 1;
    int area = 0;
    if (std::optional<int> m = ReadWholeNumber(InputText(_subAreaInputField)))
        area = std::min(std::max(*m, 1), MaxAreas) - 1;
    BattleLevelManager* levels = _battleLevelManager.Get();
    if (!levels) {
        engine::Log::Error("CheatMenu.Select: there is no level manager; nothing is selected.");
        ButtonClick();
        return;
    }
    // The level manager plays a world index past the last world as that index modulo the count.
    const auto& worlds = levels->_areaDatas;
    // Wraps the same way to find the area count: with 4 worlds, a typed 6 is index 5 and uses the
    // areas of index 1. The empty list is tested first because the modulo would divide by zero.
    const AreaData* data = worlds.empty() ? nullptr : worlds[size_t(world % int(worlds.size()))].get();
    const int areas = data ? data->GetLength() : 0;
    if (area >= areas) {
        engine::Log::Error("CheatMenu.Select: world {0} has {1} areas, so area {2} cannot be selected.", world + 1, areas,
                           area + 1);
        ButtonClick();
        return;
    }
    // The world goes in unwrapped. The label is refreshed only afterwards, so that it shows what
    // the level manager now holds.
    levels->Cheat(world, area);
    RefreshAreaText();
    if (auto* f = _worldInputField.Get()) f->SetText("");
    if (auto* f = _subAreaInputField.Get()) f->SetText("");
    ButtonClick();
}

void CheatMenu::OnMoneyClicked() { AddFromInput(CurrencyType::Money, "Добавлено монет: {0}"); }
void CheatMenu::OnGemsClicked() { AddFromInput(CurrencyType::Diamonds, "Добавлено кристаллов: {0}"); }
void CheatMenu::OnKeysClicked() { AddFromInput(CurrencyType::Keys, "Добавлено ключей: {0}"); }

// Zero, negative and unreadable amounts leave the field as it is, so currency can be added here
// but not taken away.
void CheatMenu::AddFromInput(CurrencyType type, const char* message) {
    std::optional<int> amount = ReadWholeNumber(InputText(_currencyInputField));
    if (amount && *amount > 0) {
        engine::Log::Info(message, *amount);
        if (_bank) _bank->AddCurrency(type, *amount);
        else engine::Log::Error("CheatMenu.AddCurrency: there is no bank; {0} is not added.", *amount);
        // "0" fails the positive test above, so another press adds nothing until a new amount is
        // typed.
        if (auto* f = _currencyInputField.Get()) f->SetText("0");
    }
    ButtonClick();
}

void CheatMenu::OnInterfaceClicked() {
    SetInterfaceActive(!_interfaceActive);
    ButtonClick();
}

// The one place that changes _interfaceActive; setting it elsewhere would leave the switch,
// canvases and icon showing another state.
void CheatMenu::SetInterfaceActive(bool active) {
    _interfaceActive = active;
    if (auto* image = _interfaceSwitchingImage.Get()) image->color = active ? _onColor : _offColor;
    if (auto* handle = _handleInterfaceRect.Get())
        handle->SetAnchoredPosition({active ? _handleXSwithcing : -_handleXSwithcing, handle->AnchoredPosition().y});
    ShowMainInterface(active);
    if (engine::GameObject* icon = _cheatMenuImage.Get()) icon->SetActive(active);
}

// Hidden through a canvas group (invisible, untouchable), so the enabled states and sorting that
// the canvas switcher gives these canvases are never touched and come back exactly.
void CheatMenu::ShowMainInterface(bool show) {
    if (!show) {
        // A second hide must not run: it would record alpha 0 and blocked input as the state to
        // restore.
        if (!_hidden.empty()) return;
        for (const auto& handle : _mainCanvas) {
            engine::ui::Canvas* canvas = handle.Get();
            if (!canvas) continue;
            HiddenCanvas h;
            auto* group = canvas->gameObject().GetComponent<engine::ui::CanvasGroup>();
            if (!group) {
                group = canvas->gameObject().AddComponent<engine::ui::CanvasGroup>();
                h.added = true;
            } else {
                h.enabled = group->Enabled();
                h.alpha = group->alpha;
                h.interactable = group->interactable;
                h.blocksRaycasts = group->blocksRaycasts;
            }
            group->SetEnabled(true);
            group->alpha = 0.0f;
            group->interactable = false;
            group->blocksRaycasts = false;
            h.group = group;
            _hidden.push_back(h);
        }
        return;
    }
    for (const HiddenCanvas& h : _hidden) {
        engine::ui::CanvasGroup* group = h.group.Get();
        if (!group) continue;
        // A group made for hiding stays on its canvas, disabled and with neutral values. The next
        // hide finds it as an existing group, so it is then saved and restored as disabled.
        if (h.added) {
            group->SetEnabled(false);
            group->alpha = 1.0f;
            group->interactable = true;
            group->blocksRaycasts = true;
            continue;
        }
        group->SetEnabled(h.enabled);
        group->alpha = h.alpha;
        group->interactable = h.interactable;
        group->blocksRaycasts = h.blocksRaycasts;
    }
    // Without this the next hide would return early and leave the interface visible.
    _hidden.clear();
}

// Returning to the lobby brings the icon back only while the interface is shown.
void CheatMenu::ShowIcon() {
    if (engine::GameObject* icon = _cheatMenuImage.Get()) icon->SetActive(_interfaceActive);
}

void CheatMenu::HideIcon() {
    if (engine::GameObject* icon = _cheatMenuImage.Get()) icon->SetActive(false);
}

void CheatMenu::RefreshAreaText() {
    engine::ui::Text* text = _currentArea.Get();
    BattleLevelManager* levels = _battleLevelManager.Get();
    if (!text || !levels) return;
    text->SetText(BattleLevelUI::AreaName(levels->CurrentWorld(), levels->CurrentAreaIndex()));
}
