/*
 * Supplies the texts, price and rules of the extra-time offer to the shared reward flow, and
 * carries out a success by extending the battle timer.
 */
#include "Rewards/ExtendTimerReward.h"

#include "BattleController.h"
#include "Battle/Player/PlayerController.h"
#include "engine/core/Log.h"

using CorvaltAnalytics::AnalyticsEvents;

const RewardBase::Offer& ExtendTimerReward::Data() const {
    // Static, so the returned reference stays valid after the call. The three flags mean: delayed
    // opening, once per battle, game over on refusal.
    static constexpr Offer offer{AnalyticsEvents::ExtendTimerOffer.price, "reward_extend_timer", AnalyticsEvents::ExtendTimerOffer, "TIME IS OVER",
                                 "GET +30 SEC!", true, true, true,
                                 "Недостаточно средств для продления таймера."};
    return offer;
}

void ExtendTimerReward::Succeed(BattleController& controller) { controller.ExtendTimer(_extendTime); }

// More time helps only a character that is still there.
bool ExtendTimerReward::CanSucceed(const char* where) const {
    if (!RewardBase::CanSucceed(where)) return false;
    BattleController* controller = battleController.Get();
    if (controller && controller->CurrentPlayer()) return true;
    engine::Log::Error("ExtendTimerReward.{0}: there is no player character; nothing is paid.", where);
    return false;
}
