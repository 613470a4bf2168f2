#pragma once
// The table of every event the game sends through AnalyticsManager::CustomEvent: names, keys in
// the order they are added, value types and flush flags. Each sender calls its function here.
// The three ad events of the rewarded-ad viewer are sent by RewardedAdViewer itself.
#include <string>

#include "engine/services/AnalyticsParameter.h"

namespace CorvaltAnalytics {

class AnalyticsEvents {
public:
    static constexpr const char* LevelStart = "level_start";
    static constexpr const char* LevelFinish = "level_finish";
    static constexpr const char* ChestLevel = "chest_lvl";
    static constexpr const char* DropChanceLevel = "chest_dropChance_lvl";
    static constexpr const char* HardSpend = "hard_spend";
    static constexpr const char* PaymentSucceed = "payment_succeed";
    static constexpr const char* VideoAdsAvailable = "video_ads_available";
    static constexpr const char* VideoAdsStarted = "video_ads_started";
    static constexpr const char* VideoAdsWatch = "video_ads_watch";
    static constexpr const char* Tutorial = "tutorial";
    static constexpr const char* RateUs = "rate_us";

    // Flushed events ask the service to send its buffer at once.
    static bool Flushes(const std::string& eventName);

    static constexpr const char* LevelTypeBoss = "boss";
    static constexpr const char* LevelTypeNormal = "normal";
    static constexpr const char* ResultWin = "win";
    static constexpr const char* ResultLosePlayerKilled = "lose_player_killed";
    static constexpr const char* ResultLoseTimerOut = "lose_timer_out";
    static constexpr const char* CurrencyDiamonds = "diamonds";
    static constexpr const char* ShopMoneyForDiamonds = "shop_money_for_diamonds";
    static constexpr int RateUsPositive = 5;
    static constexpr int RateUsNegative = 1;

    // What a diamond-paid offer reports as "hard_spend".
    struct HardSpendOffer {
        const char* inappId;
        int price;
        const char* inappType;
    };
    static constexpr HardSpendOffer ReviveOffer{"gorrath.action.reward_revive", 50, "revive_for_diamonds"};
    static constexpr HardSpendOffer ExtendTimerOffer{"gorrath.action.reward_extend_timer", 50, "extend_timer_for_diamonds"};
    static constexpr HardSpendOffer MedkitOffer{"gorrath.action.reward_medkit", 40, "medkit_for_diamonds"};

    // "level_name" is the area's name, "level_type" "boss" or "normal".
    static void SendLevelStart(const std::string& levelName, const std::string& levelType);
    // seconds: since the last "level_start"; sent with one decimal and a decimal point.
    static void SendLevelFinish(const std::string& levelName, const std::string& levelType, const std::string& result,
                                double seconds);
    static void SendChestLevel(int level);
    static void SendDropChanceLevel(int level);
    static void SendHardSpend(const HardSpendOffer& offer);
    static void SendPaymentSucceed(const std::string& inappId, int diamondPrice);
    // stepName: the finished step's TrainingType name.
    static void SendTutorial(const std::string& stepName);
    static void SendRateUs(int rateResult);

    // One decimal with the invariant decimal point: 83.21 gives "83.2".
    static std::string FormatSeconds(double seconds);
};

}  // namespace CorvaltAnalytics
