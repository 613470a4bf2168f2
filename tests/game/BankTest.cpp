/*
 * Tests Bank against a SaveManager held in memory, a StatusBar with three texts and the global
 * money event. A test normally starts with Stored, which puts balances into the save and lets the
 * bank load them, then changes or queries the bank. Results are compared in up to four places: the
 * balance, the text shown, the stored value and the number of events raised. The event manager and
 * SaveManager::instance are static, so teardown resets them.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Bank.h"
#include "GlobalEventManager.h"
#include "SaveManager.h"
#include "UI/RedNotify.h"
#include "UI/StatusBar.h"
#include "support/SceneFixture.h"

using namespace engine;
using engine::ui::Text;

namespace {
class BankTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        GlobalEventManager::ResetForTests();
        // The listener captures this fixture, so it must be removed in TearDown before the fixture
        // object goes away.
        GlobalEventManager::OnMoneyChanged.AddListener([this] { ++moneyChanged; });
        save = scene->CreateGameObject("Save")->AddComponent<SaveManager>();
        SaveManager::instance = save;  // an empty cache bound to no file
        GameObject* bar = scene->CreateGameObject("StatusBar");
        money = scene->CreateGameObject("Money", &bar->transform())->AddComponent<Text>();
        diamonds = scene->CreateGameObject("Diamonds", &bar->transform())->AddComponent<Text>();
        keys = scene->CreateGameObject("Keys", &bar->transform())->AddComponent<Text>();
        statusBar = bar->AddComponent<StatusBar>();
        statusBar->SetTexts(money, diamonds, keys);
        bank = scene->CreateGameObject("Bank")->AddComponent<Bank>();
        bank->SetStatusBar(statusBar);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        GlobalEventManager::ResetForTests();
        // The static handle would otherwise still refer to this test's component after its scene
        // is gone.
        SaveManager::instance.Reset();
    }
    // Writes the keys first and calls Init afterwards, because Init is what reads them into the
    // bank. Diamonds are saved under "premium".
    void Stored(int m, int d, int k) {
        save->File().SetInt("money", m);
        save->File().SetInt("premium", d);
        save->File().SetInt("keys", k);
        bank->Init();
    }
    // The odd fallback makes a missing key differ from a stored 0.
    int Saved(const char* key) { return save->File().GetInt(key, -12345); }

    SaveManager* save = nullptr;
    Text *money = nullptr, *diamonds = nullptr, *keys = nullptr;
    StatusBar* statusBar = nullptr;
    Bank* bank = nullptr;
    int moneyChanged = 0;
};
}  // namespace

TEST_F(BankTest, LoadingShowsTheSavedBalancesAsPlainNumbers) {
    Stored(1234567, 50, 3);
    EXPECT_EQ(money->GetText(), "1234567");
    EXPECT_EQ(diamonds->GetText(), "50");
    EXPECT_EQ(keys->GetText(), "3");
    // Loading shows the balances but does not count as a change.
    EXPECT_EQ(moneyChanged, 0);
}

TEST_F(BankTest, AddingStoresAndRaisesForEveryCallAndSaturatesAtTheLargestValue) {
    Stored(10, 0, 0);
    // A negative amount leaves the balance at 10, yet the call still stores and raises the event.
    bank->AddCurrency(CurrencyType::Money, -5);
    EXPECT_EQ(bank->Money(), 10);
    EXPECT_EQ(Saved("money"), 10);
    EXPECT_EQ(moneyChanged, 1);

    // The event is raised for keys too, in spite of its name.
    bank->AddCurrency(CurrencyType::Keys, 3);
    EXPECT_EQ(keys->GetText(), "3");
    EXPECT_EQ(Saved("keys"), 3);
    EXPECT_EQ(moneyChanged, 2);

    bank->AddCurrency(CurrencyType(9), 100);  // no balance, still stored and raised
    EXPECT_EQ(moneyChanged, 3);

    // From 0 this gives 2147483646; adding 5 would overflow an int, so the balance stops at
    // 2147483647. Adding INT_MAX to a full balance is the extreme case.
    bank->AddCurrency(CurrencyType::Diamonds, INT_MAX - 1);
    bank->AddCurrency(CurrencyType::Diamonds, 5);
    EXPECT_EQ(bank->Diamonds(), INT_MAX);
    EXPECT_EQ(diamonds->GetText(), "2147483647");
    EXPECT_EQ(Saved("premium"), INT_MAX);
    bank->AddCurrency(CurrencyType::Diamonds, INT_MAX);
    EXPECT_EQ(bank->Diamonds(), INT_MAX);
}

TEST_F(BankTest, SubtractingNeedsEnoughAndRefusesNegativeAmounts) {
    Stored(0, 50, 0);
    // 51 out of 50 is refused and changes nothing, while taking exactly 50 is allowed and leaves
    // 0.
    EXPECT_FALSE(bank->TrySubtractCurrency(CurrencyType::Diamonds, 51));
    EXPECT_EQ(bank->Diamonds(), 50);
    EXPECT_TRUE(bank->TrySubtractCurrency(CurrencyType::Diamonds, 50));
    EXPECT_EQ(bank->Diamonds(), 0);
    EXPECT_EQ(diamonds->GetText(), "0");
    EXPECT_EQ(Saved("premium"), 0);

    // Stored already wrote a 0 here. Removing the key means that the 0 read back can only come
    // from the subtraction.
    save->File().DeleteKey("money");
    EXPECT_TRUE(bank->TrySubtractCurrency(CurrencyType::Money, 0));  // succeeds and stores
    EXPECT_EQ(Saved("money"), 0);

    EXPECT_FALSE(bank->TrySubtractCurrency(CurrencyType::Money, -1));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Попытка вычитания отрицательного значения. Операция отменена."));
    // An unknown currency is refused even for 0, an amount that succeeds for a known one.
    EXPECT_FALSE(bank->TrySubtractCurrency(CurrencyType(5), 0));
    EXPECT_EQ(moneyChanged, 0);  // subtractions raise nothing

    bank->AddCurrency(CurrencyType::Keys, 1);
    // The largest balance can be spent in one call, ending at exactly 0.
    bank->AddCurrency(CurrencyType::Money, INT_MAX);
    EXPECT_TRUE(bank->TrySubtractCurrency(CurrencyType::Money, INT_MAX));
    EXPECT_EQ(bank->Money(), 0);
}

TEST_F(BankTest, HasEnoughComparesSignedAndKnowsOnlyTheThreeCurrencies) {
    Stored(5, 0, 0);
    // With 0 keys the comparison is 0 >= -1, which holds only if both sides are signed.
    EXPECT_TRUE(bank->HasEnoughCurrency(CurrencyType::Keys, -1));
    EXPECT_TRUE(bank->HasEnoughCurrency(CurrencyType::Money, 5));
    EXPECT_FALSE(bank->HasEnoughCurrency(CurrencyType::Money, 6));
    // No balance exists for this value, so the answer is false even for a negative amount.
    EXPECT_FALSE(bank->HasEnoughCurrency(CurrencyType(3), -10));
}

TEST_F(BankTest, RedBadgeShowsItsCountAndHidesByItsOwnFlag) {
    GameObject* button = scene->CreateGameObject("Button");
    GameObject* badge = scene->CreateGameObject("Badge", &button->transform());
    auto* count = scene->CreateGameObject("Count", &badge->transform())->AddComponent<Text>();
    auto* notify = button->AddComponent<RedNotify>();
    notify->SetBadge(badge, count);
    notify->Hide();
    notify->Hide();
    EXPECT_FALSE(notify->IsActive());
    // Zero is shown like any other count; the badge does not hide itself for it.
    notify->Show(0);
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(count->GetText(), "0");
    // Switches off the parent, which makes the badge inactive in the hierarchy but leaves its own
    // flag set.
    button->SetActive(false);
    EXPECT_TRUE(notify->IsActive());  // its own flag, not the hierarchy
}

// Saved balances below zero (a damaged or edited save) are taken as 0, named in a warning, and the
// next regular store writes the 0.
TEST_F(BankTest, NegativeSavedBalancesAreTakenAsZeroAndStoredSoNextTime) {
    Stored(-5, INT_MIN, -1);
    EXPECT_EQ(bank->Money(), 0);
    EXPECT_EQ(bank->Diamonds(), 0);
    EXPECT_EQ(bank->Keys(), 0);
    // Each warning names the key and the original value, not the 0 that replaces it.
    for (const char* key : {"\"money\" is -5", "\"premium\" is -2147483648", "\"keys\" is -1"})
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, key)) << key;
    EXPECT_EQ(Saved("money"), -5);  // untouched until the next store
    // The sum starts from the corrected 0, giving 3 and not -2. One store writes all three
    // balances, so the other two keys become 0 as well.
    bank->AddCurrency(CurrencyType::Money, 3);
    EXPECT_EQ(Saved("money"), 3);
    EXPECT_EQ(Saved("premium"), 0);
    EXPECT_EQ(Saved("keys"), 0);

    // The bank holds 3 at this point, so the 0 after LoadData shows that the balance was really
    // replaced.
    save->File().SetFloat("money", 7.0f);  // another type than the key's: missing, with a warning
    bank->LoadData();
    EXPECT_EQ(bank->Money(), 0);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"money\" holds a float value where a int is read"));
}
