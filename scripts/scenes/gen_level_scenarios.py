#!/usr/bin/env python3
"""Writes tests/scenarios/game/level_<i>.json: each level lost, retried and won."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
from gen_scenes import fmt, game_levels, T, PS  # noqa: E402

HANDLER = "MissionSystem:Pexari_ObjectiveHandler"
ALLOWANCE = lambda i: 60 + 10 * i


def clock(seconds):
    return f"0{int(seconds // 60)}:{int(seconds % 60):02d}"


def enemies_of(o):
    n = 0
    for e in o.entries:
        n += e.count if isinstance(e, T) else 1 if isinstance(e, PS) else 0
    return n


def survivors_before(lvl, k):
    """Enemies left alive in the world when objective k starts (DisableOnNext false)."""
    n = 0
    for o in lvl.objectives[:k]:
        for e in o.entries:
            if isinstance(e, T):
                n += len(e.keep) if e.disable else e.count
    return n


def start_play(i, lvl):
    # The intro hands over: it starts the objectives and the controller's play state.
    steps = [{"until": {"active": {f"L{i}_Intro": False},
                        "field": {"HUD:Kq27_Game_Controller.State": "Start"}},
              "max_seconds": 15}]
    if i == 0:
        # The one-point intro ends at once and hides Play; the camera walk shows it again
        # and stops the game until Play is pressed.
        steps.append({"expect": {"active": {"Controls/CAdd/PlayButton": False}}})
        steps.append({"until": {"active": {"Controls/CAdd/PlayButton": True}},
                      "max_seconds": 1})
        steps.append({"expect": {"time_scale": 0, "active": {"L0_Walk": True}}})
    steps += [
        {"expect": {"active": {"Controls/CAdd/PlayButton": True},
                    "field": {"HUD:Kq27_Game_Controller.State": "Start",
                              f"{HANDLER}.currentLevel": i, f"{HANDLER}.Progress": 0},
                    "text": {"Controls/CAdd/Statement": lvl.premise,
                             "Controls/CAdd/Description": lvl.premise}}},
        {"click": "Controls/CAdd/PlayButton"},
        {"frames": 1},
    ]
    return steps


def after_play(i, lvl):
    expect = {"active": {f"L{i}_World": True, f"L{i}_Static": True, "Controls/CAdd": False,
                         "Controls/PauseBtn": True, "Controls/GameControls": True},
              "text": {"HUD/Clock": clock(ALLOWANCE(i))},
              "field": {"PlayerCamRig:ThirdPersonCamera.horizontalAngle": lvl.yaw,
                        "Controls/MobileControls:Canvas.enabled": True},
              "log": "HBB On GAme Play", "time_scale": 1}
    first = lvl.objectives[0]
    total = enemies_of(first) if first.kind == "Kill" else 0
    expect["text"]["HUD/KillCounter"] = f"0/{total}"
    if i == 2:
        expect["log"] = ["HBB On GAme Play", "health = 1500"]
    if i == 3:
        expect["active"]["FreightTrain"] = False
    if i == 4:
        expect["log"] = ["HBB On GAme Play", "health = 4000"]
    return [{"expect": expect}]


def replay(i):
    return [
        {"until": {"active": {f"L{i}_Intro": False},
                   "field": {"HUD:Kq27_Game_Controller.State": "Start"}}, "max_seconds": 15},
        {"until": {"active": {"Controls/CAdd/PlayButton": True}}, "max_seconds": 1},
        {"click": "Controls/CAdd/PlayButton"},
        {"frames": 1},
        {"expect": {"active": {f"L{i}_World": True}, "text": {"HUD/Clock": clock(ALLOWANCE(i))}}},
    ]


def placed(i, o, disabled_only=False):
    return {f"L{i}_World/{e.name}": True for e in o.entries
            if not isinstance(e, T) and (e.disable or not disabled_only)}


def lose():
    return [
        {"send": "tag:Player", "message": "OnDead"},
        {"until": {"active": {"Dialogs/Failed": True}}, "max_seconds": 4},
        {"expect": {"time_scale": 0, "field": {"HUD:Kq27_Game_Controller.State": "Paused"},
                    "log": ["Level Failed here Called in game manager", "Mission Faillll"],
                    "active": {"Controls/PauseBtn": False}}},
        {"click": "Dialogs/Failed/Retry"},
        {"frames": 1},
        {"expect": {"time_scale": 1, "active": {"Dialogs/Failed": False},
                    "trace_count": [{"match": {"kind": "scene", "name": "Game_Play"},
                                     "count": 2}]}},
    ]


def win(i, lvl):
    steps = []
    count = len(lvl.objectives)
    killed = 0
    for k, o in enumerate(lvl.objectives):
        last = k == count - 1
        if i == 2 and k == 3:
            # The level script advances by itself 3 s after objective 2 is done.
            break
        if o.kind == "Kill":
            n = enemies_of(o)
            alive = n + survivors_before(lvl, k)
            steps.append({"expect": {"count": {"tag:Enemy*": alive},
                                     "field": {f"{HANDLER}.Enemies": n}}})
            steps.append({"send": "tag:Enemy*", "message": "OnDead"})
            killed += n
            expect = {"field": {f"{HANDLER}.enemies_killedd": killed,
                                f"{HANDLER}.Enemies": 0, f"{HANDLER}.Progress": k + 1},
                      "log": "Objevtive Complete Kill", "time_scale": 0.3}
            expect["field"]["MainCamera:VignetteAndChromaticAberration.enabled"] = True
            if last:
                expect["log"] = ["Objevtive Complete Kill", "Level Complete Kill"]
            steps.append({"expect": expect})
        else:
            steps.append({"call": f"{HANDLER}.Progressed"})
        if not last:
            steps.append({"until": {"active": {"HUD/Fader": False}}, "max_seconds": 15})
            nxt = lvl.objectives[k + 1]
            check = {"field": {f"{HANDLER}.Progress": k + 1}}
            # The finished objective's placed objects are gone, the next one's are in.
            active = {name: False for name in placed(i, o, disabled_only=True)}
            active.update(placed(i, nxt))
            if active:
                check["active"] = active
            if o.kind == "Secure" and nxt.kind == "Rescue":
                check["field"]["PlayerSoldier:CharacterMotor.currentWeapon"] = 0
                check.setdefault("active", {}).update(
                    {f"PlayerSoldier/Carry_{nxt.carry}": True, "PlayerSoldier/Rifle": False})
            if o.kind == "Rescue":
                check["field"]["PlayerSoldier:CharacterMotor.currentWeapon"] = 1
            steps.append({"expect": check})
    steps.append({"until": {"active": {"Dialogs/Success": True}}, "max_seconds": 15})
    won = min(i + 1, 9)
    expect = {"log": "Mission Successs", "time_scale": 0,
              "pref": {"CurrentMission": won, "Unlocked": won},
              "globals": {"GlobalScripts.CurrLevelIndex": won},
              "field": {f"{HANDLER}.enemies_killedd": killed,
                        "PlayerSoldier:CharacterMotor.currentWeapon": 1},
              "active": {"Dialogs/Success/Next": i != 9},
              "trace": [{"kind": "ad", "call": "showAd", "unit": "inter-end"},
                        {"kind": "audio", "call": "one_shot", "clip": "lvlComplete"}],
              "no_trace": {"kind": "error"}}
    steps.append({"expect": expect})
    return steps


def scenario(i, lvl):
    kinds = "".join(o.kind[0] for o in lvl.objectives)
    return {
        "description": f"Level {i} ({lvl.name}, {kinds}): the player dies and the failure "
                       "dialog's retry reloads the level; then every objective is finished "
                       "(kills by OnDead, the others by Progressed) and the level is won.",
        "prefs": {"Unlocked": i},
        "globals": {"GlobalScripts.CurrLevelIndex": i,
                    "VeyAdSdk::AdIDs._interstitialOnGpEndId": "inter-end"},
        "start": "Game_Play",
        "steps": start_play(i, lvl) + after_play(i, lvl) + lose() + replay(i) + win(i, lvl),
    }


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
    out = root / "tests/scenarios/game"
    out.mkdir(parents=True, exist_ok=True)
    for i, lvl in enumerate(game_levels()):
        (out / f"level_{i}.json").write_text(fmt(scenario(i, lvl)) + "\n")


if __name__ == "__main__":
    main()
