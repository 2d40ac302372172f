"""The options screen's panel (OptionsScreen): the same layout in the main menu, opened from
its settings panel, and in the play scene, opened from the pause dialog.

`python3 scripts/scenes/options_screen.py PANEL_NAME RETURN_TO [CLICK_SOUND]` prints the
panel's JSON, for pasting into a hand-written scene."""
import json
import sys

from scene_blocks import comp, obj

LABEL_COLOR = [0.85, 0.85, 0.8, 1]
HEADING_COLOR = [1, 0.82, 0.25, 1]
ROW_Y0 = 170
ROW_DY = 66

# (option, label, kind): "number" rows have - and +, "switch" rows are a control themselves.
LEFT = [("mouseSensitivity", "Mouse sensitivity", "number"),
        ("invertY", "Invert mouse Y", "switch"),
        ("fieldOfView", "Field of view", "number"),
        ("masterVolume", "Master volume", "number"),
        ("effectsVolume", "Effects volume", "number"),
        ("musicVolume", "Music volume", "number")]
RIGHT = [("fullscreen", "Fullscreen (F11)", "switch"),
         ("windowSize", "Window size", "number"),
         ("shadows", "Shadows", "switch"),
         ("resolutionScale", "3D resolution", "number"),
         ("effectsDensity", "Effects density", "number")]

ACTIONS = [("forward", "Forward"), ("back", "Backward"), ("left", "Strafe left"),
           ("right", "Strafe right"),
           ("jump", "Jump"), ("scope", "Scope"), ("weapon1", "Weapon 1"),
           ("weapon2", "Weapon 2"), ("weapon3", "Weapon 3"), ("reload", "Reload"),
           ("pause", "Pause")]


def rect(x, y, w, h):
    return {"center": [x, y, 0], "size": [w, h, 0]}


def text(value, x, y, w, h, size=22, color=None):
    c = comp("Text", text=value, fontSize=size, rect=rect(x, y, w, h))
    if color:
        c["color"] = color
    return c


def control(screen, method, x, y, w, h, label, arg=None, size=22):
    binding = {"target": screen, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return [comp("Button", onClick=[binding], rect=rect(x, y, w, h)),
            text(label, x, y, w, h, size)]


def option_row(screen, option, label, kind, x, y):
    children = [obj("Label", components=[text(label, x - 130, y, 260, 52, 22, LABEL_COLOR)])]
    # A switch spans the width of a number's - value + group.
    if kind == "switch":
        children.append(obj("Value", components=control(screen, "Toggle", x + 150, y, 252, 52,
                                                         "", option)))
    else:
        children += [
            obj("Less", components=control(screen, "Less", x + 50, y, 52, 52, "-", option, 28)),
            obj("Value", components=[text("", x + 150, y, 144, 52, 22)]),
            obj("More", components=control(screen, "More", x + 250, y, 52, 52, "+", option, 28)),
        ]
    return obj(option, children=children)


def key_row(screen, action, label, x, y):
    return obj(action, children=[
        obj("Label", components=[text(label, x - 110, y, 220, 52, 22, LABEL_COLOR)]),
        obj("Key", components=control(screen, "Rebind", x + 110, y, 200, 52, "", action)),
    ])


def options_panel(name, return_to, click_sound=None, hides_big_banner=False):
    """The panel `name`, off at first; `return_to` is the panel it replaces while open."""
    screen = f"@{return_to.rsplit('/', 1)[0]}/{name}:OptionsScreen" if "/" in return_to \
        else f"@{name}:OptionsScreen"
    fields = {"ReturnTo": "@" + return_to}
    if click_sound:
        fields["ClickSound"] = click_sound
    if hides_big_banner:
        fields["HidesBigBanner"] = True
    general = [option_row(screen, o, label, kind, 330, ROW_Y0 + ROW_DY * k)
               for k, (o, label, kind) in enumerate(LEFT)]
    general += [option_row(screen, o, label, kind, 850, ROW_Y0 + ROW_DY * k)
                for k, (o, label, kind) in enumerate(RIGHT)]
    general.append(obj("KeysButton", components=control(
        screen, "ShowKeys", 1000, ROW_Y0 + ROW_DY * 5, 252, 52, "Key bindings")))
    general.append(obj("Back", components=control(screen, "Close", 640, 600, 240, 56, "Back",
                                                  size=24)))
    keys = [key_row(screen, a, label, 380 if k < 6 else 860, ROW_Y0 + ROW_DY * (k % 6))
            for k, (a, label) in enumerate(ACTIONS)]
    keys += [
        obj("Hint", components=[text("", 640, 110, 900, 40, 22, LABEL_COLOR)]),
        obj("Reset", components=control(screen, "ResetKeys", 970, ROW_Y0 + ROW_DY * 5, 200, 52,
                                        "Reset to defaults", size=20)),
        obj("Back", components=control(screen, "ShowGeneral", 640, 600, 240, 56, "Back",
                                       size=24)),
    ]
    return obj(name, active=False, components=[
        comp("Image", rect=rect(640, 360, 1280, 720), color=[0.06, 0.07, 0.09, 1]),
        comp("OptionsScreen", **fields),
    ], children=[
        obj("Title", components=[text("Options", 640, 60, 600, 60, 40, HEADING_COLOR)]),
        obj("General", children=general),
        obj("Keys", active=False, children=keys),
    ])


if __name__ == "__main__":
    args = sys.argv[1:]
    print(json.dumps(options_panel(*args), indent=2, ensure_ascii=False))
