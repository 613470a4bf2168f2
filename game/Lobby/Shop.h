#pragma once
// The scrolling shop layer over the lobby: free daily sections and diamond-for-money exchanges.
// It opens from the lobby's SHOP button or, with the balances kept above it, from the status
// bar's money and diamond counters. Entries off screen are not drawn.
#include <vector>

#include "Lobby/ShopElementsVisible.h"
#include "Lobby/ShopFreeSection.h"
#include "Rewards/ShopExchange.h"
#include "UI/RedNotify.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

class Bank;
class CanvasSwitcher;

class Shop : public engine::Component {
public:
    void Construct(Bank* bank) { _bank = bank; }
    void InjectDependencies(engine::Injector& injector) override;

    // Scene data.
    engine::Handle<engine::ui::ScrollView> _scrollRect;
    engine::Handle<RedNotify> _redNotify;
    std::vector<engine::Handle<ShopElementsVisible>> _shopElementsVisibleList;
    std::vector<engine::Handle<ShopFreeSection>> _shopFreeSectionsList;
    std::vector<engine::Handle<ShopExchange>> _exchangeButtons;
    engine::Handle<engine::ui::Button> shopButton, closeButton, statusBarDiamondsButton, statusBarMoneyButton;

    void Init(CanvasSwitcher* canvasSwitcher);

    bool IsOpened() const { return _isOpened; }
    void OnClickShopButton();
    void OnClickShopOverride();
    void OnClickCloseButton();

    void OnDestroy() override;

private:
    void OnScroll(glm::vec2 position);
    void OnBattleReturnToLobbyButtonClicked();
    void LayOutOpenedShop();
    void CheckVisibilityOfItems();
    void CheckFreeSections();
    void HideAllItems();
    void UpdateRedNotifyCount();
    void Click();

    CanvasSwitcher* _canvasSwitcher = nullptr;
    Bank* _bank = nullptr;
    bool _isOpened = false;
    bool _listening = false;
    engine::EventToken _scrollToken, _shopToken, _closeToken, _diamondsToken, _moneyToken;
};
