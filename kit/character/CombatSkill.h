#pragma once

/// How well the kit's soldiers fight: the game picks one for its difficulty. Each factor
/// scales the AI's own tuning, so a level's soldiers keep their character (a sniper stays
/// more accurate than a rifleman) while the whole field gets sharper or duller.
struct CombatSkill {
    /// Times the AI's reaction time: lower reacts sooner.
    float reaction = 1;
    /// Times its chance to hit.
    float accuracy = 1;
    /// Times the damage of each of its shots.
    float damage = 1;
    /// 0..1: how readily it presses on (flanks sooner, pauses less between bursts,
    /// hides less) rather than holding back.
    float aggression = 0.5f;
    /// How many soldiers may fire bursts at the same enemy at once; the others wait their
    /// turn (a crowd takes turns rather than all firing at once).
    int shooters = 3;
};
