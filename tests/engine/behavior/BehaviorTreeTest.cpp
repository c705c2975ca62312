/*
 * Runs behaviour trees built from JSON and checks the order in which their tasks are called, and
 * that bad plans fail to load. The tasks append words to one shared string, which the fixture
 * clears before each test, so a whole run can be compared as text.
 */
#include "engine/behavior/BehaviorTree.h"

#include "engine/core/Error.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

std::string trace;
bool isAlarmed = false;

class IsAlarmed : public Task {
    TaskResult OnTaskTick() override {
        return isAlarmed ? TaskResult::Success : TaskResult::Failure;
    }
};

class Flee : public Task {
    TaskResult OnTaskTick() override {
        trace += "flee ";
        return TaskResult::Success;
    }
};

class Graze : public Task {
    void OnTaskCreated() override { trace += "created "; }
    void OnTaskEntered() override { trace += "entered "; }
    TaskResult OnTaskTick() override {
        trace += "graze ";
        return TaskResult::Running;
    }
};

class BehaviorTrees : public support::WorldTest {
protected:
    BehaviorTrees() {
        RegisterBehaviorTypes(Types());
        Types().Add<IsAlarmed, Flee, Graze>();
        trace.clear();
    }
};

TEST_F(BehaviorTrees, AnEarlierBranchTakesOverFromARunningTask) {
    AddFile("Alarm.json", R"({"sequence": ["IsAlarmed", "Flee"]})");
    auto& tree = *Spawn(R"({"BehaviorTree": {"tree": {"selector": ["Alarm.json", "Graze"]}}})")
                      .Find<BehaviorTree>();
    // The third tick raises the alarm, and Flee takes over although Graze is still running. On the
    // fourth, Graze is entered afresh but not created again.
    for (const bool alarm : {false, false, true, false}) {
        isAlarmed = alarm;
        tree.Tick();
    }
    tree.SetEnabled(false);
    // A disabled tree ignores this tick, so nothing follows the last graze.
    tree.Tick();
    EXPECT_EQ(trace, "created entered graze graze flee entered graze ");
}

TEST_F(BehaviorTrees, UnsoundPlansAreRefusedAtLoad) {
    for (const char* plan :
         {R"("Sleep")", R"("BehaviorTree")", R"({"parallel": []})", "{}", R"("Plan.json")"}) {
        // The same name is written over each time, so the last plan refers to its own file.
        AddFile("Plan.json", plan);
        EXPECT_THROW(BehaviorPlan::Load("Plan.json"), Error) << plan;
    }
}

} // namespace
} // namespace engine
