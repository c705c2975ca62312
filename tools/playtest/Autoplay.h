#pragma once

namespace playtest {

class Stage;

/// Plays a battle like a plain commander, through the keyboard and the mouse: he drives toward the
/// objective or the enemy, halts for what he sees and puts his gunner onto it. Returns after
/// `seconds` of game time or when the match has ended.
void Autoplay(Stage& stage, float seconds);

} // namespace playtest
