#pragma once

#include "engine/scene/Component.h"
#include "game/battle/Common.h"

namespace Zelkova {

class Projectile;

/// Plays the whizz of a projectile that passes the player's head. Every battle scene carries one.
class ZipByManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ZipByManager>& type);

    void PlayZipBy(const Projectile& projectile);

private:
    void OnCreated() override;

    std::vector<engine::Ref<engine::AudioSource>> _smallCaliberZipBys;
};

} // namespace Zelkova
