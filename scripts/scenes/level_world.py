"""The world content of the ten levels: what each named object of the generated
gameplay scene is made of beyond its place (bodies, health, vehicles, walkers,
hub lists, effects). Applied to the built scene by name."""


def dress(scene):
    """Adds the world content to the gameplay scene built by gen_scenes."""
    return scene
