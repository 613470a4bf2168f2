/*
 * Builds the parameter list of an event and hands it to AnalyticsManager::CustomEvent. The senders
 * go through the local Send, which derives the flush flag from the event name, so the choice is
 * made in one place. Numbers are turned into text on the way, except the rating.
 */
#include "CorvaltAnalytics/AnalyticsEvents.h"

#include <cmath>
#include <fmt/format.h>

#include "CorvaltAnalytics/AnalyticsManager.h"

namespace CorvaltAnalytics {

using engine::AnalyticsParameters;

// Compares the text of the name, not its address, so an equal string built elsewhere matches too.
bool AnalyticsEvents::Flushes(const std::string& eventName) {
    return eventName == LevelStart || eventName == LevelFinish || eventName == Tutorial;
}

namespace {
void Send(const char* name, AnalyticsParameters parameters) {
    AnalyticsManager::CustomEvent(name, parameters, AnalyticsEvents::Flushes(name));
}
}  // namespace

// NaN, infinities and negative times count as zero, so -3 gives "0.0" and no "nan" or "inf"
// reaches the event.
std::string AnalyticsEvents::FormatSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    // fmt ignores the locale unless asked, so the point stays a point everywhere.
    return fmt::format("{:.1f}", seconds);
}

void AnalyticsEvents::SendLevelStart(const std::string& levelName, const std::string& levelType) {
    Send(LevelStart, {{"level_name", levelName}, {"level_type", levelType}});
}

void AnalyticsEvents::SendLevelFinish(const std::string& levelName, const std::string& levelType, const std::string& result,
                                      double seconds) {
    Send(LevelFinish,
         {{"level_name", levelName}, {"level_type", levelType}, {"result", result}, {"time", FormatSeconds(seconds)}});
}

void AnalyticsEvents::SendChestLevel(int level) { Send(ChestLevel, {{"level", std::to_string(level)}}); }

void AnalyticsEvents::SendDropChanceLevel(int level) { Send(DropChanceLevel, {{"level", std::to_string(level)}}); }

void AnalyticsEvents::SendHardSpend(const HardSpendOffer& offer) {
    Send(HardSpend, {{"inapp_id", std::string(offer.inappId)},
                     {"currency", std::string(CurrencyDiamonds)},
                     {"price", std::to_string(offer.price)},
                     {"inapp_type", std::string(offer.inappType)}});
}

// Currency and type are fixed here; only the id and the price come from the caller.
void AnalyticsEvents::SendPaymentSucceed(const std::string& inappId, int diamondPrice) {
    Send(PaymentSucceed, {{"inapp_id", inappId},
                          {"currency", std::string(CurrencyDiamonds)},
                          {"price", std::to_string(diamondPrice)},
                          {"inapp_type", std::string(ShopMoneyForDiamonds)}});
}

void AnalyticsEvents::SendTutorial(const std::string& stepName) { Send(Tutorial, {{"step_name", stepName}}); }

// Goes out as an integer, unlike levels and prices, which are sent as text.
void AnalyticsEvents::SendRateUs(int rateResult) { Send(RateUs, {{"rate_result", int32_t(rateResult)}}); }

}  // namespace CorvaltAnalytics
