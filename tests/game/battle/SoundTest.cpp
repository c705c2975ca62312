#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/battle/support/AAGun.h"
#include "game/battle/vehicles/VehicleComponent.h"
#include "game/battle/weapons/Projectile.h"
#include "game/battle/weapons/ZipByManager.h"
#include "game/shell/audio/AudioUtils.h"
#include "support/BattleTest.h"

namespace Zelkova {
namespace {

using namespace engine;

class Sound : public support::BattleTest {};

/// The game's next number, left for the game to draw.
std::uint32_t NextGameBits() {
    return RandomSource(Random()).Bits();
}

TEST_F(Sound, WhatIsOnlyHeardLeavesTheGamesRandomNumbersAlone) {
    LoadBattlefield();
    Unit& player = PlaceDummy("ridden/Sherman75", {0, -300});
    Spawn(
        R"({"extends": "templates/support/AirSupport.json", "position": [0, 80, 0], "AirSupport": {"_numberOfRuns": 1}})");
    Spawn(R"({"extends": "templates/support/AntiAirGun.json", "position": [30, 0, 0]})");
    auto& zipBys = *Spawn(R"({"extends": "templates/support/ZipBys.json"})").Find<ZipByManager>();
    const auto& bullet = *Spawn(R"({"extends": "templates/shells/Bullet.json", "active": false})")
                              .Find<Projectile>();
    ASSERT_TRUE(PlayUntil([&] { return !Manifest().Airplanes().empty(); }, 30));

    std::uint32_t next = NextGameBits();
    // The leader's machine guns sound six times within seven seconds, and the gun fires at him.
    Play(8);
    EXPECT_NE(FindInScenes<HollowProjectile>(), nullptr);
    EXPECT_EQ(NextGameBits(), next) << "the fighters and the anti-aircraft gun";

    AudioSource& voice = SceneObject::Create("Voice").Add<AudioSource>();
    const std::vector<ClipPtr> clips = {Assets::Load<AudioClip>("sounds/voice/en/expletive_1.wav"),
                                        Assets::Load<AudioClip>("sounds/voice/en/expletive_2.wav")};
    for (int each = 0; each < 10; ++each) {
        zipBys.PlayZipBy(bullet);
        SayOneOf(&voice, clips);
    }
    EXPECT_EQ(NextGameBits(), next) << "zip-bys and voices";

    // A crewman's being knocked out is the game's, and so is the time it takes to mend him: one
    // draw each. Which words he calls out is the sound's.
    ASSERT_NE(Services::Find<AudioUtils>(), nullptr);
    const std::vector<CrewMember*> crew = player.FindAllBelow<CrewMember>();
    ASSERT_EQ(crew.size(), 4u);
    RandomSource expected(Random());
    for (CrewMember* const crewman : crew) {
        crewman->TakeDamage(1.0f);
        expected.Value();
    }
    EXPECT_EQ(NextGameBits(), expected.Bits()) << "call-outs of the knocked-out crew";
    EXPECT_EQ(log.Problems(), std::vector<std::string>());
}

} // namespace
} // namespace Zelkova
