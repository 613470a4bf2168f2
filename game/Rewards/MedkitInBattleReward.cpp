/*
 * Supplies the medkit offer's data and effect to the shared reward flow; success restores health
 * through the battle controller.
 */
#include "Rewards/MedkitInBattleReward.h"

#include "BattleController.h"
#include "Battle/Player/PlayerController.h"
#include "engine/core/Log.h"

using CorvaltAnalytics::AnalyticsEvents;

const RewardBase::Offer& MedkitInBattleReward::Data() const {
    // All three flags are false: the popup opens without a delay, the offer can be shown again in
    // the same battle, and refusing it only closes the popup.
    static constexpr Offer offer{AnalyticsEvents::MedkitOffer.price, "reward_medkit", AnalyticsEvents::MedkitOffer, "MEDKIT",
                                 "FULLY RESTORES HEALTH", false, false, false,
                                 "Недостаточно средств для аптечки."};
    return offer;
}

void MedkitInBattleReward::Succeed(BattleController& controller) { controller.RestoreHealth(); }

// Healing is paid only for a living character: after a death the popup may still be open.
bool MedkitInBattleReward::CanSucceed(const char* where) const {
    // The base check logs its own reason, so returning here keeps a refusal to one message.
    if (!RewardBase::CanSucceed(where)) return false;
    BattleController* controller = battleController.Get();
    PlayerController* player = controller ? controller->CurrentPlayer() : nullptr;
    if (player && !player->IsPlayerDead()) return true;
    engine::Log::Error("MedkitInBattleReward.{0}: the player character is dead or gone; nothing is paid.", where);
    return false;
}
