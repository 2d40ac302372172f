#pragma once

/// Sets the scenario runner's kit hooks (ScenarioHooks):
/// - `shoot`: the shooter's active kit gun aims at the centre of the target's first live collider
///   and fires one shot through the installed hit step;
/// - `makeHitRecord`: a send step's "damage" (a number, default 0), "point" ([x, y, z] or a
///   selector; default the position of the first object the step sends to) and "from" (a
///   selector: the attacker; the direction is the reverse of from → target) become a HitRecord.
void InstallKitScenarioHooks();
