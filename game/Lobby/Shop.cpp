/*
 * Opens and closes the shop layer and keeps its entries, free sections and badge in step with
 * that. Init prepares the parts and connects the buttons; both ways of opening then switch the
 * canvases, lay the entries out, test which are on screen and refresh the free sections, in that
 * order. Scrolling repeats only the visibility test. _isOpened makes repeated taps harmless, and
 * _listening pairs the listeners added in Init with their removal in OnDestroy.
 */
#include "Lobby/Shop.h"

#include "Audio/AudioManager.h"
#include "GlobalEventManager.h"
#include "UI/CanvasSwitcher.h"
#include "engine/core/Injector.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiLayout.h"

void Shop::InjectDependencies(engine::Injector& injector) { injector.Call(this, &Shop::Construct); }

void Shop::Init(CanvasSwitcher* canvasSwitcher) {
    _canvasSwitcher = canvasSwitcher;
    for (auto& h : _exchangeButtons)
        if (ShopExchange* e = h.Get()) e->FirstLoad();
    for (auto& h : _shopElementsVisibleList)
        if (ShopElementsVisible* e = h.Get()) e->Init();
    // The sections receive the bank here, so Construct has to run before Init. They also have to
    // be initialised before UpdateRedNotifyCount asks them for their state.
    for (auto& h : _shopFreeSectionsList)
        if (ShopFreeSection* s = h.Get()) s->Init(_bank);
    HideAllItems();
    UpdateRedNotifyCount();
    // A repeated Init refreshes the parts above but must not add the listeners twice, or one tap
    // would be handled two times.
    if (_listening) return;
    _listening = true;
    if (auto* s = _scrollRect.Get()) _scrollToken = s->onValueChanged.AddListener(this, &Shop::OnScroll);
    if (auto* b = shopButton.Get()) _shopToken = b->onClick.AddListener(this, &Shop::OnClickShopButton);
    if (auto* b = closeButton.Get()) _closeToken = b->onClick.AddListener(this, &Shop::OnClickCloseButton);
    if (auto* b = statusBarDiamondsButton.Get()) _diamondsToken = b->onClick.AddListener(this, &Shop::OnClickShopOverride);
    if (auto* b = statusBarMoneyButton.Get()) _moneyToken = b->onClick.AddListener(this, &Shop::OnClickShopOverride);
    GlobalEventManager::OnBattleReturnToLobbyButtonClicked.AddListener(this, &Shop::OnBattleReturnToLobbyButtonClicked);
}

void Shop::OnClickShopButton() {
    if (_isOpened) return;
    _isOpened = true;
    if (_canvasSwitcher) _canvasSwitcher->ShopShow(false);
    // Needs the canvas switched on above, and has to precede the visibility test, which reads the
    // entries' corners.
    LayOutOpenedShop();
    CheckVisibilityOfItems();
    CheckFreeSections();
    Click();
}

void Shop::OnClickShopOverride() {
    if (_isOpened) return;
    _isOpened = true;
    if (_canvasSwitcher) {
        // The sorting is saved before the calls that bring up the shop and the status bar, so that
        // closing can restore it.
        _canvasSwitcher->SaveStatusBarOverrideSorting();
        _canvasSwitcher->ShopShow(true);
        _canvasSwitcher->StatusBarShow(true);
    }
    LayOutOpenedShop();
    CheckVisibilityOfItems();
    CheckFreeSections();
    Click();
}

void Shop::OnClickCloseButton() {
    if (!_isOpened) return;  // a second tap in the same frame
    _isOpened = false;
    if (_canvasSwitcher) {
        _canvasSwitcher->RestoreStatusBarOverrideSorting();
        _canvasSwitcher->ShopHide();
    }
    HideAllItems();
    // Rewards may have been claimed while the shop was open, and a claim updates only the
    // section's own badge.
    UpdateRedNotifyCount();
    Click();
}

void Shop::OnScroll(glm::vec2) { CheckVisibilityOfItems(); }

// The sections are checked before they are counted: a collected section reports no reward, even
// when its wait is over, until CheckRewardAvailability clears that flag.
void Shop::OnBattleReturnToLobbyButtonClicked() {
    CheckFreeSections();
    UpdateRedNotifyCount();
}

void Shop::LayOutOpenedShop() {
    // The shop's canvas was off until now, so its entries have not been placed for this screen.
    engine::ui::UiLayout::Update(GetScene(), engine::Screen::Width(), engine::Screen::Height());
}

void Shop::CheckVisibilityOfItems() {
    for (auto& h : _shopElementsVisibleList)
        if (ShopElementsVisible* e = h.Get()) e->CheckAndToggleVisibility();
}

void Shop::CheckFreeSections() {
    for (auto& h : _shopFreeSectionsList)
        if (ShopFreeSection* s = h.Get()) s->CheckRewardAvailability();
}

// Switches the entries off wherever they are; the next visibility test turns on just those on
// screen.
void Shop::HideAllItems() {
    for (auto& h : _shopElementsVisibleList)
        if (ShopElementsVisible* e = h.Get()) e->SetVisibility(false);
}

void Shop::UpdateRedNotifyCount() {
    int n = 0;
    for (auto& h : _shopFreeSectionsList)
        if (ShopFreeSection* s = h.Get(); s && s->IsRewardAvailable()) ++n;
    RedNotify* badge = _redNotify.Get();
    if (!badge) return;
    if (n > 0) badge->Show(n);
    else badge->Hide();
}

void Shop::Click() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(Sound::ButtonClick, false);
}

void Shop::OnDestroy() {
    if (!_listening) return;
    _listening = false;
    if (auto* s = _scrollRect.Get()) s->onValueChanged.RemoveListener(_scrollToken);
    if (auto* b = shopButton.Get()) b->onClick.RemoveListener(_shopToken);
    if (auto* b = closeButton.Get()) b->onClick.RemoveListener(_closeToken);
    if (auto* b = statusBarDiamondsButton.Get()) b->onClick.RemoveListener(_diamondsToken);
    if (auto* b = statusBarMoneyButton.Get()) b->onClick.RemoveListener(_moneyToken);
    GlobalEventManager::OnBattleReturnToLobbyButtonClicked.RemoveListener(this, &Shop::OnBattleReturnToLobbyButtonClicked);
}
