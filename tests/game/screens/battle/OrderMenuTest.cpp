/*
 * Gives orders through the menu in a cockpit with two tanks and a squad, and plays on until the
 * units have them. The fixture starts them all in Ambush, an order that no button clicked here
 * gives, so a unit still in Ambush was not reached. An order arrives some time after its click,
 * which is why the tests wait through Receives.
 */
#include "game/screens/battle/UnitOrdersViewModel.h"
#include "support/CockpitTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class OrderMenuTest : public support::CockpitTest {
protected:
    /// The squad comes into play first, and still gets the slot after the tanks'.
    OrderMenuTest() {
        LoadCockpit();
        squad = &PlaceSquad({"USRifle", "USRifle"}, {50, 30}, 0, Order::Ambush);
        Step(2);
        first = &Place("Sherman75", {-30, 30}, 0, R"("Unit": {"_currentOrder": "Ambush"})");
        second = &Place("Sherman75", {25, -20}, 0, R"("Unit": {"_currentOrder": "Ambush"})");
        Play(1.0f);
    }

    static UnitOrdersViewModel& Menu() { return The<UnitOrdersViewModel>(); }
    bool Receives(const Unit* unit, Order order) {
        return PlayUntil([&] { return unit->CurrentOrder() == order; }, 8.0f);
    }

    Ref<UnitGroup> squad;
    Ref<Unit> first;
    Ref<Unit> second;
};

TEST_F(OrderMenuTest, EachOrderToAllReachesTheTanksOnly) {
    const std::pair<const char*, Order> commands[] = {
        {"Hold", Order::HoldPosition},
        {"SetVeeFormation", Order::FormationVee},
        {"SetLineFormation", Order::FormationLine},
        {"SetColumnFormation", Order::FormationColumn},
        {"Attack", Order::SecureObjective}};
    // A command closes the menu, so each pass opens it again. The orders must differ from one pass
    // to the next, or the tank would already have the one it is about to get.
    for (const auto& [button, order] : commands) {
        SCOPED_TRACE(button);
        Tap(Key::Tab);
        Click(button);
        EXPECT_NE(first->CurrentOrder(), order) << "the order has yet to be spoken";
        EXPECT_TRUE(Receives(first, order));
        EXPECT_EQ(second->CurrentOrder(), order);
        EXPECT_FALSE(IsUp<UnitOrdersViewModel>());
    }
    EXPECT_EQ(squad->CurrentOrder(), Order::Ambush);
}

TEST_F(OrderMenuTest, AColumnFormsAheadOfThePlayer) {
    Tap(Key::Tab);
    Click("SetColumnFormation");
    Play(5.0f);
    // The player drives off for 15 seconds and the tanks get 30 to take their places. In his local
    // space z is ahead and x sideways.
    Hold(Key::W, 15.0f);
    Play(30.0f);
    for (const Unit* const tank : {first, second}) {
        const Vec3 place = Player().Object().PointToLocal(tank->Object().Position());
        EXPECT_GT(place.z, 10.0f);
        EXPECT_LT(Length(place), 60.0f);
        EXPECT_LT(std::abs(place.x), 12.0f);
    }
}

TEST_F(OrderMenuTest, OneTankDrivesToThePickedPoint) {
    const Vec3 goal{-20, 0, 90};
    Tap(Key::Tab);
    Click("Unit1");
    Click("MoveTo");
    Play(1.0f);
    LookAt(goal);
    EXPECT_EQ(Sight().OverDisposition(), OverObjectDisposition::MoveTo);
    EXPECT_LT(Distance(The<MoveToWorldCursor>().Object().Position(), goal), 2.0f);

    Tap(Key::MouseLeft);
    EXPECT_FALSE(IsUp<MoveToWorldCursor>());
    EXPECT_TRUE(PlayUntil([&] { return Distance(first->Object().Position(), goal) < 15; }, 40.0f));
    EXPECT_EQ(second->CurrentOrder(), Order::Ambush);
}

TEST_F(OrderMenuTest, ASoldierIsAddressedThroughHisLeaderAndFormsNoFormation) {
    // Clicking the last man selects entry 3, the squad's slot after the two tanks.
    ClickAt(squad->Members().back()->AimCenter().Position());
    EXPECT_TRUE(Menu().IsUnitSelected(3));
    EXPECT_FALSE(Menu().HasFourOrMoreUnits());

    // The formation leaves the menu open, so Hold can follow without another Tab.
    Click("SetVeeFormation");
    Play(1.0f);
    EXPECT_TRUE(IsUp<UnitOrdersViewModel>());
    Click("Hold");
    EXPECT_TRUE(Receives(squad->Leader(), Order::HoldPosition));
    EXPECT_EQ(first->CurrentOrder(), Order::Ambush);
}

TEST_F(OrderMenuTest, ItLeavesSixSecondsAfterTheLastChoice) {
    Tap(Key::Tab);
    Play(4.0f);
    // This choice, 4 seconds in, starts the six anew: the menu is still up 5.5 seconds later and
    // gone after 6.5.
    Click("Unit2");
    Play(5.5f);
    EXPECT_TRUE(IsUp<UnitOrdersViewModel>());
    Play(1.0f);
    EXPECT_FALSE(IsUp<UnitOrdersViewModel>());
}

TEST_F(OrderMenuTest, AnOrderForADestroyedUnitGoesToNobodyElse) {
    Menu().Present(first);
    Menu().Hold();
    // The tank goes while its order is still on the way, and the six seconds give a stray order
    // time to show.
    DestroyNow(first->Object());
    Play(6.0f);
    EXPECT_EQ(second->CurrentOrder(), Order::Ambush);

    // Null addresses the tanks together, so the one that is left now gets the order.
    Menu().Present(nullptr);
    Menu().Hold();
    EXPECT_TRUE(Receives(second, Order::HoldPosition));
}

TEST_F(OrderMenuTest, OrdersGetThroughWithTooFewAcknowledgements) {
    // One clip, then none: delivery must not depend on having an acknowledgement to play. The tank
    // returns to Ambush each time, so that a Hold from the first pass cannot satisfy the second.
    for (const char* clips : {R"(["sounds/voice/en/acknowledge_1.wav"])", "[]"}) {
        second->SetCurrentOrder(Order::Ambush);
        auto& menu =
            *Spawn(fmt::format(R"({{"UnitOrdersViewModel": {{"acknowledgeClips": {}}}}})", clips))
                 .Find<UnitOrdersViewModel>();
        Step(2);
        menu.Present(nullptr);
        menu.Hold();
        EXPECT_TRUE(Receives(second, Order::HoldPosition));
    }
}

} // namespace
} // namespace Zelkova
