/*
 * Steps a small world and checks how an animator poses the joints below it and which events it
 * fires. The fixture registers the types, adds a controller file and then spawns a soldier that
 * needs both, so that order matters. A step is a sixtieth of a second, and the expected angles and
 * heights follow from counting steps.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/core/Error.h"
#include "support/WorldTest.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

// The clips' events call "Count" by the name registered here, so `count` tells how many have
// fired.
class StepCounter : public Component {
public:
    static void Describe(TypeBuilder<StepCounter>& type) {
        type.Method("Count", &StepCounter::Count);
    }
    void Count() { ++count; }

    int count = 0;
};

class AnimatorTest : public support::WorldTest {
protected:
    AnimatorTest() {
        RegisterAnimationTypes(Types());
        Types().Add<StepCounter>();
        // A key is its time followed by x, y and z, and is added to the pose the joint was spawned
        // with: the Arm's yaw of 10 goes up to 90, the Body's height of 1 down to 0.
        AddFile("soldier.json", R"({
          "parameters": {"Speed": 0, "IsAlive": true}, "triggers": ["Salute"],
          "states": {
            "Idle": {},
            "Walk": {"speedParameter": "Speed",
                     "clip": {"seconds": 1, "loops": true, "events": [{"time": 0, "method": "Count"}]}},
            "Salute": {"clip": {"seconds": 1, "events": [{"time": 1, "method": "Count"}],
                                "joints": {"Arm": {"rotation": [[0, 0, 0, 0], [1, 0, 80, 0]]}}}},
            "Dead": {"clip": {"seconds": 0.1, "joints": {"Body": {"position": [[0, 0, -1, 0]]}}}}},
          "transitions": [
            {"to": "Dead", "when": ["!IsAlive"], "fade": 1},
            {"from": "Idle", "to": "Walk", "when": ["Speed > 0.2"]},
            {"from": "Walk", "to": "Idle", "when": ["Speed < 0.2"]},
            {"from": ["Idle"], "to": "Salute", "when": ["Salute"], "fade": 0},
            {"from": "Salute", "to": "Idle", "atEnd": true}]})");
        soldier = &Spawn(R"({"Animator": {"controller": "soldier.json"}, "StepCounter": {},
            "children": {"Body": {"position": [0, 1, 0], "children": {"Arm": {"rotation": [0, 10, 0]}}}}})");
        animator = soldier->Find<Animator>();
    }

    float ArmYaw() const { return soldier->FindChild("Body/Arm")->LocalEuler().y; }
    int Events() const { return soldier->Find<StepCounter>()->count; }

    SceneObject* soldier;
    Animator* animator;
};

TEST_F(AnimatorTest, ATriggerWaitsForItsTransitionAndIsTakenOnce) {
    animator->SetFloat("Speed", 2);
    animator->SetTrigger("Salute");
    // Idle could leave for Walk or for Salute; Walk is taken, so the trigger stays pending. At
    // speed 2 the looping clip runs 2.4 seconds, and its event fires at 0, 1 and 2.
    Play(1.2f);
    EXPECT_EQ(animator->StateName(), "Walk");
    EXPECT_EQ(Events(), 3);

    animator->SetFloat("Speed", 0);
    // One step leads back through Idle, where the trigger still counts; the other 30 are half of
    // the salute: 10 + 80 / 2 = 50.
    Step(31);
    EXPECT_NEAR(ArmYaw(), 50.0f, 0.1f);
    Play(1);
    // With the trigger used up, Idle stays. The fourth event is the one at the salute's end.
    EXPECT_EQ(animator->StateName(), "Idle");
    EXPECT_NEAR(ArmYaw(), 10.0f, 0.1f);
    EXPECT_EQ(Events(), 4);
}

TEST_F(AnimatorTest, ALastingConditionFadesOnceAndHoldsTheEnd) {
    animator->SetBool("IsAlive", false);
    // Half of the fade of one second. The condition stays true throughout; if the transition were
    // taken anew at each step, the fade would not get this far.
    Step(30);
    EXPECT_NEAR(soldier->Child(0).LocalPosition().y, 0.5f, 0.01f);
    Play(2);
    EXPECT_EQ(soldier->Child(0).LocalPosition().y, 0.0f);
}

TEST_F(AnimatorTest, PlaysByNameAtAnySpeedAndStartsAfreshWhenActivated) {
    animator->Play("Salute");
    animator->SetSpeed(2);
    Step(15);
    EXPECT_NEAR(ArmYaw(), 50.0f, 0.1f);
    soldier->SetActive(false);
    soldier->SetActive(true);
    Step();
    EXPECT_NEAR(ArmYaw(), 10.0f, 0.1f);

    animator->Play("Salute");
    animator->SetSpeed(Infinity);
    // A single step reaches the end of the clip and no further. The earlier salute was cut off
    // halfway, before its event, so this one alone counts.
    Step();
    EXPECT_NEAR(ArmYaw(), 90.0f, 0.1f);
    EXPECT_EQ(Events(), 1);
}

TEST_F(AnimatorTest, JointsLeftUnaskedArePosedAsIfEveryFrameOnceAskedFromBelow) {
    AddFile("sway.json", R"({"states": {"Sway": {"clip": {"seconds": 1, "loops": true, "joints": {
        "Body": {"position": [[0, 0, 0, 0]]}, "Arm": {"rotation": [[0, 0, 0, 0], [1, 0, 360, 0]]}}}}}})");
    const auto dancer = [] {
        return &Spawn(R"({"Animator": {"controller": "sway.json"}, "children": {"Body": {
            "position": [0, 1, 0], "children": {"Arm": {"children": {"Hand": {"position": [0, 0, 1]}}}}}}})");
    };
    SceneObject& watched = *dancer();
    SceneObject& unwatched = *dancer();
    const SceneObject& hand = *watched.FindChild("Body/Arm/Hand");
    const SceneObject& body = *watched.FindChild("Body");
    Step();
    const std::uint32_t bodyVersion = body.PoseVersion();
    // One hand is asked for at each frame, the other once after the loop, and the two must agree
    // exactly.
    for (int frame = 0; frame < 15; ++frame) {
        Step();
        hand.Position();
    }
    EXPECT_EQ(unwatched.FindChild("Body/Arm/Hand")->Position(), hand.Position());
    // 16 steps of 6 degrees.
    const float yaw = 96.0f * DegToRad;
    EXPECT_LT(Distance(hand.Position(), {std::sin(yaw), 1, std::cos(yaw)}), 1e-4f);
    // The body's track holds it still, so those who keep a copy of its pose need not renew it.
    EXPECT_EQ(body.PoseVersion(), bodyVersion);

    // What is set after the animator's step stands.
    Step();
    // With the Arm unturned, the Hand's offset of 1 along z adds to the Body's height of 1. Posing
    // the joints late must not overwrite this.
    unwatched.FindChild("Body/Arm")->SetLocalRotation(NoRotation);
    EXPECT_EQ(unwatched.FindChild("Body/Arm/Hand")->Position(), Vec3(0, 1, 1));
}

TEST_F(AnimatorTest, UnsoundControllersAreErrorsThatNameThePlace) {
    // In turn: no states, an unknown target, an unknown parameter, a clip of no length and a scale
    // of 0.
    for (
        const char* const text :
        {R"({"states": {}})", R"({"states": {"A": {}}, "transitions": [{"to": "B"}]})",
         R"({"states": {"A": {}}, "transitions": [{"to": "A", "when": ["Sped > 1"]}]})",
         R"({"states": {"A": {"clip": {"seconds": 0}}}})",
         R"({"states": {"A": {"clip": {"seconds": 1, "joints": {"": {"scale": [[1, 1, 1, 1], [0, 1, 1, 1]]}}}}}})"}) {
        EXPECT_THAT([&] { AnimationController::FromInline(Json::Parse(text, "bad.json")); },
                    testing::ThrowsMessage<Error>(testing::StartsWith("bad.json: /")))
            << text;
    }
}

} // namespace
} // namespace engine
