/*
 * Drives the popup that sets a newly won item against the worn one. Tests of the choice offer a
 * pair of items, press Equip or Break, answer the confirmation dialog if one opens, and then read
 * the inventory, the bank or the save file. Others fill a card directly, stop the scale-in
 * halfway, or pay money through the coin attractor, where the bank is credited before the coins
 * land. What a pair shows and asks depends on the level of the worn item and on the two powers.
 */
#include <gtest/gtest.h>

#include "Bank.h"
#include "Lobby/Chest/GearUI.h"
#include "Lobby/Chest/GearUIObtained.h"
#include "Lobby/Chest/ParticleAttractor.h"
#include "UI/UIFactory.h"
#include "engine/core/Tween.h"
#include "engine/ui/RectTransform.h"
#include "support/LobbyFixture.h"

using namespace engine;

namespace {
Item Make(ItemType type, int level, float power, ItemStats stats = {}, int price = 0) {
    Item it;
    it.Type = type;
    it.Level = level;
    it.SkinId = 1;
    it.Stats = stats;
    // Power and price are written after the whole stats struct is copied in; the other way round
    // the copy would wipe them.
    it.Stats.TotalCombatPower = power;
    it.Stats.Price = price;
    return it;
}
ItemStats Stats(int hp, int atk, int def, int spd) {
    ItemStats s;
    s.Health = hp, s.Attack = atk, s.Defense = def, s.Speed = spd;
    return s;
}

class ComparePopupTest : public LobbyFixture {
protected:
    void SetUp() override {
        LobbyFixture::SetUp();
        BootFrom("lobby_done.json");
    }
    // Puts the worn item on, then shows the new one as a chest would at its end.
    void Offer(const Item& worn, const Item& obtained) {
        Inv()->EquipItem(worn);
        Opener()->lastGeneratedItem = obtained;
        Compare()->ShowPopup(*Inv(), obtained, *GetIcons());
    }
    GameObject* Dialog() const { return scene->Find("Game/PopupCanvas/AreYouSurePopup"); }
    std::string DialogText() const {
        GameObject* d = Dialog();
        return d ? d->transform().Find("Panel/Description")->gameObject().GetComponent<ui::Text>()->GetText() : "";
    }
    // Needs an open dialog, since the result of Dialog is used unchecked. The frame after the
    // press lets later lookups see that the dialog has gone.
    void Answer(const char* button) {
        Dialog()->transform().Find(std::string("Panel/") + button)->gameObject().GetComponent<ui::Button>()->Press();
        Frames(1);
    }
    GearUIObtained* New() const { return Compare()->Obtained(); }
    GameObject* PowerObject() const { return New()->_powerObject.Get(); }
    std::string PowerText() const { return New()->_powerTMP->GetText(); }
    float EquipX() const { return Compare()->equipButton->GetComponent<ui::RectTransform>()->AnchoredPosition().x; }
    int Money() const { return scene->FindObjectsOfType<Bank>().at(0)->Money(); }
};
}  // namespace

TEST_F(ComparePopupTest, TheCardsArrowsDifferenceAndWarningsFollowTheTwoItems) {
    const Icons& icons = *GetIcons();
    struct Case {
        const char* name;
        Item worn, obtained;
        bool mark;
        const char* power;  // null: hidden
        bool powerGreen;
        const char* equipWarning;  // null: Equip asks nothing
        const char* breakWarning;
        std::array<ui::SpriteRef, 4> arrows;  // hp, atk, def, spd
    };
    const ui::SpriteRef up = icons.arrowUp, down = icons.arrowDown, none = icons.transparentIcon;
    // The shown difference drops its fraction: 31.5 against 20 gives +11, and 20.9 against 20
    // gives 0, which hides it and asks nothing. Arrows compare the new item with the worn one, so
    // health 6 against 4 points up and defence 1 against 2 points down. A worn level of 0 marks a
    // placeholder, which hides all of this even when its power of 60 beats the new item's 5.
    const Case cases[] = {
        {"placeholder", Make(ItemType::Head, 0, 0.0f), Make(ItemType::Head, 1, 50.0f, Stats(1, 1, 1, 1)), false, nullptr,
         false, nullptr, nullptr, {none, none, none, none}},
        {"placeholder against a weaker item", Make(ItemType::Legs, 0, 60.0f, Stats(9, 9, 9, 9)),
         Make(ItemType::Legs, 1, 5.0f, Stats(1, 1, 1, 1)), false, nullptr, false, nullptr, nullptr, {none, none, none, none}},
        {"under one point", Make(ItemType::Torso, 2, 20.9f, Stats(5, 5, 5, 5)), Make(ItemType::Torso, 1, 20.0f, Stats(5, 5, 5, 5)),
         true, nullptr, false, nullptr, nullptr, {none, none, none, none}},
        {"worn stronger", Make(ItemType::Boots, 3, 25.0f, Stats(4, 8, 2, 6)), Make(ItemType::Boots, 1, 20.0f, Stats(6, 8, 1, 7)),
         true, "-5", false, ChestOpener::EquipWarning, nullptr, {up, none, down, up}},
        {"new stronger", Make(ItemType::Gloves, 2, 20.0f, Stats(9, 1, 5, 5)), Make(ItemType::Gloves, 4, 31.5f, Stats(3, 9, 5, 2)),
         true, "+11", true, nullptr, ChestOpener::BreakWarning, {down, up, none, down}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Offer(c.worn, c.obtained);
        EXPECT_TRUE(Compare()->IsShown());
        EXPECT_EQ(Compare()->_equipped->ActiveSelf(), c.mark);
        EXPECT_EQ(Compare()->dropButton->gameObject().ActiveSelf(), c.worn.Level > 0);
        // Without a Break button beside it Equip sits at x 0; with both shown it sits at 125.
        EXPECT_FLOAT_EQ(EquipX(), c.worn.Level > 0 ? 125.0f : 0.0f);
        EXPECT_EQ(PowerObject()->ActiveSelf(), c.power != nullptr);
        if (c.power) {
            EXPECT_EQ(PowerText(), c.power);
            EXPECT_EQ(New()->_powerTMP->color, c.powerGreen ? icons.greenColor : icons.redColor);
        }
        const std::array<ui::SpriteRef, 4> arrows{New()->_hpArrow->sprite, New()->_atkArrow->sprite, New()->_defArrow->sprite,
                                                  New()->_spdArrow->sprite};
        EXPECT_EQ(arrows, c.arrows);

        // Break first (asking, then No), then Equip (asking when it must, then No): nothing changes.
        for (auto [button, warning] : {std::pair{Compare()->dropButton.Get(), c.breakWarning},
                                       std::pair{Compare()->equipButton.Get(), c.equipWarning}}) {
            // At most one of the two warnings is set in a case: Equip asks when it gives up the
            // stronger item, Break when it destroys the stronger item.
            if (!warning) continue;
            button->Press();
            Frames(1);
            ASSERT_TRUE(Dialog());
            EXPECT_EQ(DialogText(), warning);
            Answer("NoButton");
            EXPECT_FALSE(Dialog());
            EXPECT_TRUE(Compare()->IsShown());
            EXPECT_EQ(Inv()->GetItem(c.worn.Type), c.worn);
        }
        // A placeholder slot never asks, whatever the powers.
        Compare()->equipButton->Press();
        Frames(1);
        if (c.equipWarning) Answer("YesButton");
        EXPECT_FALSE(Dialog());
        EXPECT_FALSE(Compare()->IsShown());
        EXPECT_EQ(Inv()->GetItem(c.obtained.Type), c.obtained);
    }
}

TEST_F(ComparePopupTest, EquipPaysForTheWornItemBreakForTheNewOneAndExactlyOneItemStaysOn) {
    const Item worn = Make(ItemType::Rifle, 5, 40.0f, Stats(3, 3, 3, 3), 150);
    const Item weaker = Make(ItemType::Rifle, 1, 10.0f, Stats(1, 1, 1, 1), 20);
    // Balances are compared with the starting one, so the amount in the save does not matter.
    const int start = Money();

    Offer(worn, weaker);
    Compare()->dropButton->Press();  // weaker: breaks at once
    EXPECT_EQ(Money(), start + 20);
    EXPECT_EQ(Inv()->GetItem(ItemType::Rifle), worn);

    Offer(worn, weaker);
    Compare()->equipButton->Press();
    Frames(1);
    Answer("YesButton");
    // Equipping pays 150, the price of the worn item that is replaced, and not the 20 of the one
    // put on.
    EXPECT_EQ(Money(), start + 20 + 150);
    EXPECT_EQ(Inv()->GetItem(ItemType::Rifle), weaker);
    // One equip stores all slots, not just the changed one.
    for (int t = 0; t < ItemTypeCount; ++t) EXPECT_TRUE(File().HasKey(ToString(ItemType(t)))) << t;
    EXPECT_EQ(File().GetString("Rifle", ""), weaker.ToJson());

    // A worn item worth nothing gives nothing and flies no coins.
    auto* coins = GetChest()->_moneyAttractor->_moneyParticle.Get();
    // Coins still flying from the earlier payments would spoil the zero count below.
    coins->Clear();
    Offer(Make(ItemType::Vest, 1, 1.0f), Make(ItemType::Vest, 1, 2.0f, {}, 10));
    // Power 2 beats 1, so Equip asks nothing and no dialog has to be answered.
    Compare()->equipButton->Press();
    EXPECT_EQ(Money(), start + 170);
    EXPECT_EQ(coins->ParticleCount(), 0);
}

TEST_F(ComparePopupTest, TheAttributeRowsListCritThenLifeSteal) {
    struct Case {
        float crit, vamp;
        std::array<const char*, 2> names, values;
    };
    // A zero attribute takes no row: with crit at 0, life steal moves up to the first. The same
    // card is reused, so the later cases also check that text from the former ones is cleared.
    const Case cases[] = {
        {1.25f, 0.5f, {"CRIT", "VAMP"}, {"1.25 %", "0.50 %"}},
        {0.0f, 2.0f, {"VAMP", ""}, {"2.00 %", ""}},
        {0.0f, 0.0f, {"", ""}, {"", ""}},
    };
    GearUI* card = Compare()->Current();
    for (const Case& c : cases) {
        Item item = Make(ItemType::Head, 2, 3.0f);
        item.AdditionalAttributes = AdditionalAttributes(c.crit, c.vamp);
        card->Set(item, *GetIcons());
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(card->_additionalAttribute[i]->GetText(), c.names[i]);
            EXPECT_EQ(card->_additionalAttributeValue[i]->GetText(), c.values[i]);
            std::string description = card->_additionalAttributeDescription[i]->GetText();
            EXPECT_EQ(description.empty(), std::string(c.names[i]).empty());
        }
    }
    EXPECT_EQ(card->_level->GetText(), "Lv. 2");
    EXPECT_EQ(card->_nameTMP->GetText(), "[Common] Head");
}

TEST_F(ComparePopupTest, HidingDuringTheScaleInStopsItWhereItIs) {
    Offer(Make(ItemType::Head, 1, 1.0f), Make(ItemType::Head, 1, 2.0f));
    Transform& root = Compare()->_rootAnimation->transform();
    EXPECT_EQ(root.LocalScale(), glm::vec3(0.0f));
    Frames(10);
    const float mid = root.LocalScale().x;
    EXPECT_GT(mid, 0.0f);
    Compare()->HidePopup();
    Frames(40);
    // Exact equality, since even one more tween step after hiding would change the scale.
    EXPECT_EQ(root.LocalScale().x, mid);
    EXPECT_LT(mid, 1.0f);
    EXPECT_FALSE(Compare()->Sequence().IsActive());
}

TEST(ParticleAttractorSplit, AnAmountIsPaidInAtMostFifteenChunksThatAddUp) {
    struct Case {
        int total;
        std::vector<int> chunks;
    };
    // Above fifteen the amount is divided by 15, rounding down, and the last chunk takes the rest:
    // 100 gives fourteen sixes, 84, and a last 16. Up to fifteen there is one chunk for each unit,
    // and zero or less gives none.
    const Case cases[] = {
        {100, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 16}},
        {15, std::vector<int>(15, 1)},
        {7, std::vector<int>(7, 1)},
        {31, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3}},
        {10, std::vector<int>(10, 1)},
        {0, {}},
        {-5, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParticleAttractor::Split(c.total, 15), c.chunks) << c.total;
}

TEST_F(ComparePopupTest, BrokenMoneyIsInTheBankAtOnceAndTheCoinsOnlyShowIt) {
    ParticleAttractor* attractor = GetChest()->_moneyAttractor.Get();
    ParticleSystem* coins = attractor->_moneyParticle.Get();
    const int start = Money();
    auto* card = Compare()->Current()->GetCenter();
    attractor->SpawnMoney(31, card);
    EXPECT_EQ(Money(), start + 31);
    EXPECT_TRUE(attractor->MoneyQueue().empty());
    // 31 splits into 15 chunks, and the burst has one coin for each chunk.
    EXPECT_EQ(coins->maxParticles, 15);
    EXPECT_EQ(coins->bursts.at(0).count, 15);
    attractor->SpawnMoney(7, card);  // a second break before any coin arrived
    EXPECT_EQ(Money(), start + 38);
    // The limit follows the newest payment, 7 chunks, while the bank holds both, 31 + 7 = 38.
    EXPECT_EQ(coins->maxParticles, 7);
    EXPECT_EQ(File().GetInt("money", -1), start + 38);
    int arrived = 0;
    attractor->_moneyAttractor->onAttracted.AddListener([&] { ++arrived; });
    // Four seconds of frames let coins arrive, so the unchanged balance means something.
    Frames(240);
    EXPECT_GT(arrived, 0);
    EXPECT_EQ(Money(), start + 38) << "arrivals add nothing";
    attractor->SpawnMoney(0, card);
    EXPECT_EQ(Money(), start + 38);
}
