"""The drawn models of the people, their weapons and the vehicles (data/models; see
docs/art.md), and the clips that follow what a character does. Models stand on their
origin, so a figure's look sits at its character's feet, unscaled; its `mesh` stays the
primitive drawn where the model does not load."""
from scene_blocks import comp, obj

SOLDIER = "soldier.glb"
# Enemies wear the oxblood uniform the soldier model carries beside the player's olive.
ENEMY_UNIFORM = "Uniform_Player=Uniform_Enemy"
# A friendly scout in khaki, so he is not taken for the player.
SCOUT_UNIFORM = "Uniform_Player=Skin_1"
# Where a carried load sits on a soldier, above his feet: his right shoulder.
RIGHT_SHOULDER = [0.21, 1.45, 0]

# Each weapon's model by the kind of weapon.
RIFLE = "rifle.glb"
SNIPER = "sniper.glb"
LAUNCHER = "rocket_launcher.glb"

# The people by a word of their names: model and material swaps.
PEOPLE = [("Medic", "medic.glb", []), ("Scout", SOLDIER, [SCOUT_UNIFORM]),
          ("Prisoner", "prisoner.glb", []), ("Freed", "prisoner.glb", []),
          ("Signalman", "civilian.glb", []), ("Pilot", "pilot.glb", []),
          ("Officer", "officer.glb", []), ("Driver", "civilian.glb", []),
          ("General", "officer.glb", [])]

# Deer walk at 1 m/s and bound away at 4: their clips' own ground speeds. They have no
# flinch.
DEER = dict(standClip="graze", hitClip="", walkSpeed=1.0, runSpeed=2.2, runFrom=2.0)

# The turning part of a gunner's model: the nodes drawn by the object the gunner turns, the
# node's place in the model (the pivot) and its muzzle from there, and the still rest.
TURRETS = {
    "tank.glb": dict(hull=["Hull"], turret=["Turret", "Barrel"], pivot=[0, 1.6, -0.3],
                     muzzle=[0, 0.4, 5.7]),
    "gun_turret.glb": dict(hull=["Emplacement"], turret=["Turret", "Barrel"], pivot=[0, 0.9, 0],
                           muzzle=[0, 0.1, 1.8]),
}


def person_of(name):
    """The model and swaps of a person named like "L4_Pilot", or None."""
    for word, model, swaps in PEOPLE:
        if word in name:
            return model, swaps
    return None


def model_look(model, color, shape="box", name="Model", at=None, swaps=(), parts=(),
               clip=None, yaw=0, scale=1.0):
    """A drawn model on its own object (at `at` or its parent's origin, turned `yaw` degrees,
    scaled by `scale`); `clip` gives it a clock starting on that clip. The primitive `shape`
    stands in where the model does not load."""
    fields = {"mesh": shape, "model": model}
    if swaps:
        fields["materialSwaps"] = list(swaps)
    if parts:
        fields["parts"] = list(parts)
    components = [comp("MeshFilter", **fields),
                  comp("MeshRenderer", materials=[{"color": color}])]
    if clip is not None:
        components.append(comp("ModelAnimation", clip=clip))
    o = obj(name, position=at, components=components)
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if scale != 1:
        o["scale"] = [scale] * 3
    return o


def figure(model, color, swaps=(), clip="idle", name="Model", at=None):
    """A person or an animal standing on its character's origin."""
    return model_look(model, color, shape="capsule", name=name, at=at, swaps=swaps, clip=clip)


SKIN_COUNT = 3


def in_chosen_skin(look, path):
    """Dresses the player's figure `look` (at scene path `path`) in the skin chosen on the
    soldier screen, as the menus show him: one skin and one head object, switched on by the
    stored choice, each writing its material swap into the figure."""
    skins = [obj(f"Skin{i}", components=[comp("SkinLook", Look=f"@{path}:MeshFilter",
                                              Swaps=[f"Uniform_Player=Skin_{i}"])])
             for i in range(SKIN_COUNT)]
    heads = [obj(f"Head{i}", components=[comp("SkinLook", Look=f"@{path}:MeshFilter",
                                              Swaps=[f"Head_0=Head_{i}"])])
             for i in range(SKIN_COUNT)]
    look["components"].insert(0, comp("TextureSelection",
                                      Skins=[f"@{path}/Skin{i}" for i in range(SKIN_COUNT)],
                                      Heads=[f"@{path}/Head{i}" for i in range(SKIN_COUNT)]))
    look.setdefault("children", []).extend(skins + heads)
    return look


def animation(look, walker=None, **fields):
    """The character's clips follow what it does; `look` is the path of its figure."""
    c = comp("CharacterAnimation", look=f"@{look}:ModelAnimation")
    if walker:
        c["walker"] = f"@{walker}:Animator"
    c.update(fields)
    return c


def in_hand(look, model, holder):
    """Dresses a weapon's look with its model, drawn in the right hand of the figure at path
    `holder` by its grip; the look's object (and the gun's aim) stays where it is."""
    for c in look["components"]:
        if c["type"] == "MeshFilter":
            c["model"] = model
    look["components"].append(comp("JointAttachment", holder=f"@{holder}", joint="Hand_R",
                                   grip="Grip"))
    return look


def turret_look(model, color):
    """The turning part of `model`, drawn by the object the gunner turns: that object sits on
    the part's pivot, so the part is placed back by the pivot to stand where the model has it."""
    t = TURRETS[model]
    return model_look(model, color, name="TurretLook", at=[-v for v in t["pivot"]],
                      parts=t["turret"])
