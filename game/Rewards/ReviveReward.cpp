/*
 * Supplies the revive offer's data and effect: it opens after a delay, once per battle, and
 * refusing it leads to game over; success calls Revive.
 */
#include "Rewards/ReviveReward.h"

#include "BattleController.h"

using CorvaltAnalytics::AnalyticsEvents;

const RewardBase::Offer& ReviveReward::Data() const {
    static constexpr Offer offer{AnalyticsEvents::ReviveOffer.price, "reward_revive", AnalyticsEvents::ReviveOffer, "YOU DIED",
                                 "REVIVE?", true, true, true,
                                 "Недостаточно средств для возрождения."};
    return offer;
}

void ReviveReward::Succeed(BattleController& controller) { controller.Revive(); }
