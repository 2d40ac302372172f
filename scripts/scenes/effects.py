"""The particle effects of the gameplay scene: the gunshot look every kit Gun shares
(muzzle flash, tracer, impact puffs by surface), the explosion's fireball, smoke,
debris, scorch mark and camera shake, the rocket's smoke trail and the helicopter's
rotor dust. Only drawing components: the window simulates them, headless runs never do."""
from scene_blocks import comp, obj

# Vehicles (armour) and traffic: a bullet there throws sparks, not dust.
METAL_LAYERS = (1 << 10) | (1 << 11)


def emitter(**fields):
    style = fields.pop("style", {})
    return comp("ParticleEmitter", **fields, style=style)


def fading(start, mid, end_alpha=0.0):
    """Colour keys: `start`, then `mid`, then `mid` faded to `end_alpha`."""
    return dict(colorStart=start, colorMid=mid, colorEnd=mid[:3] + [end_alpha])


# ---------------------------------------------------------------- the gunshot

def muzzle_flash():
    return obj("FX_MuzzleFlash", id="FX_MuzzleFlash", components=[
        # A bright core over an orange bloom (which reads on a pale sky too), then a few
        # sparks thrown forward: gone in 50 ms.
        emitter(burstCount=1, maxParticles=2, lifetimeMin=0.05, lifetimeMax=0.05,
                style=dict(sizeStart=0.9, sizeEnd=0.5, blend="Additive",
                           **fading([1, 0.95, 0.75, 1], [1, 0.7, 0.3, 0.8]))),
        emitter(burstCount=2, maxParticles=4, lifetimeMin=0.04, lifetimeMax=0.05,
                speedMin=1, speedMax=3, coneAngle=15,
                style=dict(sizeStart=0.55, sizeEnd=0.3,
                           **fading([1, 0.75, 0.25, 0.9], [1, 0.5, 0.1, 0.6]))),
        emitter(burstCount=5, maxParticles=8, lifetimeMin=0.03, lifetimeMax=0.05,
                speedMin=4, speedMax=9, coneAngle=25,
                style=dict(sizeStart=0.3, sizeEnd=0.08, blend="Additive", facing="Stretched",
                           stretch=0.02, **fading([1, 0.9, 0.6, 1], [1, 0.6, 0.2, 0.8])))])


def tracer():
    # One streak along the shot; the gun sets its killDistance to where the ray ended.
    # Alpha-blended and warm, so it shows against the pale ground and sky alike.
    return obj("FX_Tracer", id="FX_Tracer", components=[
        emitter(burstCount=1, maxParticles=2, lifetimeMin=1, lifetimeMax=1,
                speedMin=240, speedMax=240,
                style=dict(sizeStart=0.09, sizeEnd=0.09, facing="Stretched", stretch=0.035,
                           **fading([1, 0.85, 0.35, 0.95], [1, 0.7, 0.2, 0.9], 0.7)))])


def dust():
    return obj("FX_Dust", id="FX_Dust", components=[
        emitter(burstCount=8, maxParticles=12, lifetimeMin=0.5, lifetimeMax=1.0,
                speedMin=0.5, speedMax=2.5, coneAngle=35,
                style=dict(gravity=1.5, drag=2.5, sizeStart=0.25, sizeEnd=0.9,
                           **fading([0.62, 0.54, 0.42, 0.75], [0.6, 0.53, 0.43, 0.45])))])


def sparks():
    return obj("FX_Sparks", id="FX_Sparks", components=[
        emitter(burstCount=12, maxParticles=16, lifetimeMin=0.2, lifetimeMax=0.45,
                speedMin=4, speedMax=10, coneAngle=60,
                style=dict(gravity=9.81, drag=0.5, sizeStart=0.06, sizeEnd=0.03,
                           blend="Additive", facing="Stretched", stretch=0.03,
                           **fading([1, 0.95, 0.7, 1], [1, 0.6, 0.15, 0.9])))])


def blood():
    return obj("FX_Blood", id="FX_Blood", components=[
        emitter(burstCount=7, maxParticles=14, lifetimeMin=0.3, lifetimeMax=0.55,
                speedMin=1, speedMax=3, coneAngle=50, shape="Sphere", radius=0.1,
                style=dict(gravity=9.81, drag=1, sizeStart=0.1, sizeEnd=0.18,
                           **fading([0.6, 0.02, 0.02, 0.95], [0.45, 0.02, 0.02, 0.8])))])


def launch_flash():
    # A rocket or shell leaving: a big short flash and a puff of smoke at the muzzle.
    return obj("FX_LaunchFlash", id="FX_LaunchFlash", components=[
        emitter(burstCount=2, maxParticles=3, lifetimeMin=0.06, lifetimeMax=0.09,
                style=dict(sizeStart=1.6, sizeEnd=1.0, blend="Additive",
                           **fading([1, 0.9, 0.6, 1], [1, 0.6, 0.2, 0.7]))),
        emitter(burstCount=8, maxParticles=10, lifetimeMin=0.6, lifetimeMax=1.2,
                speedMin=1, speedMax=3.5, coneAngle=35, shape="Sphere", radius=0.2,
                style=dict(gravity=-0.5, drag=2.5, sizeStart=0.5, sizeEnd=1.8,
                           **fading([0.7, 0.68, 0.65, 0.6], [0.6, 0.6, 0.6, 0.35])))])


# ---------------------------------------------------------------- explosions

def explosion_parts():
    fireball = emitter(
        burstCount=22, maxParticles=32, lifetimeMin=0.3, lifetimeMax=0.7,
        speedMin=2, speedMax=6, coneAngle=120, shape="Sphere", radius=0.6,
        # Alpha-blended, so it stays orange over any ground; the flash below is the glare.
        style=dict(gravity=-2, drag=3, sizeStart=1.2, sizeEnd=2.6,
                   colorStart=[1, 0.85, 0.4, 0.95], colorMid=[1, 0.45, 0.1, 0.85],
                   colorEnd=[0.3, 0.12, 0.05, 0]))
    flash = emitter(
        burstCount=3, maxParticles=4, lifetimeMin=0.12, lifetimeMax=0.18, shape="Sphere",
        radius=0.5,
        style=dict(sizeStart=3.5, sizeEnd=4.5, blend="Additive",
                   **fading([1, 0.9, 0.6, 0.7], [1, 0.6, 0.2, 0.4])))
    smoke = emitter(
        burstCount=12, maxParticles=24, lifetimeMin=1.5, lifetimeMax=3.0,
        speedMin=1, speedMax=3, coneAngle=60, shape="Sphere", radius=0.8,
        style=dict(gravity=-1.5, drag=1.2, sizeStart=1.2, sizeEnd=3.8,
                   colorStart=[0.25, 0.22, 0.2, 0.7], colorMid=[0.3, 0.29, 0.28, 0.45],
                   colorEnd=[0.4, 0.4, 0.4, 0]))
    debris = emitter(
        burstCount=16, maxParticles=20, lifetimeMin=0.8, lifetimeMax=1.4,
        speedMin=7, speedMax=15, coneAngle=70,
        style=dict(gravity=9.81, drag=0.3, sizeStart=0.18, sizeEnd=0.14, facing="Stretched",
                   stretch=0.015, colorStart=[0.15, 0.12, 0.1, 1], colorMid=[0.12, 0.1, 0.08, 1],
                   colorEnd=[0.1, 0.1, 0.1, 0]))
    # A long-lived dark patch flat on the ground below (none in the air).
    scorch = obj("Scorch", position=[0, 1, 0], components=[emitter(
        burstCount=1, maxParticles=1, lifetimeMin=25, lifetimeMax=25, groundRange=4,
        style=dict(sizeStart=3.5, sizeEnd=3.5, facing="Ground",
                   colorStart=[0.08, 0.06, 0.05, 0.75], colorMid=[0.08, 0.06, 0.05, 0.7],
                   colorEnd=[0.05, 0.04, 0.03, 0]))])
    shake = comp("CameraShake", amplitude=0.35, duration=0.6, frequency=18, range=70)
    # The burst sits a little above the point of impact, so the ground does not cut it.
    blast = obj("Blast", position=[0, 0.8, 0], components=[smoke, fireball, flash, debris])
    return [shake], [blast, scorch]


def dress_explosion(template):
    # The particles replace the orange ball; the copy still hides itself after its burst
    # (world-space particles outlive it).
    template["components"] = [c for c in template["components"]
                              if c["type"] not in ("MeshFilter", "MeshRenderer")]
    template["scale"] = [1, 1, 1]
    components, children = explosion_parts()
    template["components"] += components
    template.setdefault("children", []).extend(children)


# ---------------------------------------------------------------- rockets and rotors

def smoke_trail():
    return obj("SmokeTrail", position=[0, 0, -0.5], components=[
        emitter(loop=True, rate=70, maxParticles=120, lifetimeMin=0.7, lifetimeMax=1.4,
                speedMin=0.2, speedMax=0.8, coneAngle=180,
                style=dict(gravity=-0.5, drag=1, sizeStart=0.3, sizeEnd=1.4,
                           **fading([0.75, 0.73, 0.7, 0.7], [0.6, 0.6, 0.6, 0.4]))),
        emitter(loop=True, rate=60, maxParticles=12, lifetimeMin=0.05, lifetimeMax=0.1,
                style=dict(sizeStart=0.45, sizeEnd=0.15, blend="Additive",
                           **fading([1, 0.9, 0.5, 1], [1, 0.5, 0.1, 0.8])))])


def rotor_dust():
    # Thrown out sideways from the ground below while the helicopter is within 14 m of it.
    return obj("RotorDust", position=[0, 2, 0], components=[
        emitter(loop=True, rate=45, maxParticles=90, lifetimeMin=1.0, lifetimeMax=2.0,
                speedMin=3, speedMax=7, coneAngle=85, shape="Sphere", radius=3,
                groundRange=14,
                style=dict(gravity=-0.4, drag=1.5, sizeStart=1.0, sizeEnd=3.5,
                           **fading([0.7, 0.62, 0.5, 0.55], [0.68, 0.6, 0.5, 0.3])))])


def bullet_trail():
    # The last shot's bullet: a thin vapour trail in game time, so the slow motion shows
    # (the camera flies just behind it: kept small and faint).
    return obj("BulletTrail", components=[
        emitter(loop=True, rate=240, maxParticles=120, lifetimeMin=0.15, lifetimeMax=0.25,
                speedMin=0, speedMax=0.2, coneAngle=180,
                style=dict(drag=2, sizeStart=0.03, sizeEnd=0.12,
                           **fading([1, 0.95, 0.85, 0.4], [0.9, 0.9, 0.9, 0.2])))])


def blood_burst_parts():
    # The last shot's kill: a bigger spray than a plain hit.
    return [emitter(burstCount=24, maxParticles=32, lifetimeMin=0.4, lifetimeMax=0.8,
                    speedMin=1.5, speedMax=5, coneAngle=70, shape="Sphere", radius=0.2,
                    style=dict(gravity=9.81, drag=1, sizeStart=0.14, sizeEnd=0.26,
                               **fading([0.6, 0.02, 0.02, 0.95], [0.45, 0.02, 0.02, 0.8])))]


# ---------------------------------------------------------------- the scene

def find_path(scene, path):
    level = scene["objects"]
    found = None
    for name in path.split("/"):
        found = next((o for o in level if o["name"] == name), None)
        if found is None:
            return None
        level = found.get("children", [])
    return found


def template(scene, tid):
    return next((t for t in scene["templates"] if t.get("id") == tid), None)


def add_effects(scene):
    """Adds the effect templates and the shot look to a built gameplay scene; dresses
    the explosion, rockets and helicopter where the scene has them."""
    scene["templates"] += [muzzle_flash(), tracer(), dust(), sparks(), blood(), launch_flash()]
    scene["objects"].append(obj("ShotEffects", components=[comp(
        "ShotEffects", muzzleFlash="@template:FX_MuzzleFlash", tracer="@template:FX_Tracer",
        dust="@template:FX_Dust", sparks="@template:FX_Sparks", blood="@template:FX_Blood",
        launchFlash="@template:FX_LaunchFlash", metalLayers=METAL_LAYERS)]))
    if (explosion := template(scene, "ExplosionFX")) is not None:
        dress_explosion(explosion)
    for rocket in (template(scene, "Rocket"), find_path(scene, "L6_World/L6_Rocket")):
        if rocket is not None:
            rocket.setdefault("children", []).append(smoke_trail())
    if (bullet := find_path(scene, "PlayerSoldier/Muzzle/BulletCamRig/BulletModel")) is not None:
        bullet.setdefault("children", []).append(bullet_trail())
    if (burst := template(scene, "BloodBurst")) is not None:
        burst.setdefault("components", []).extend(blood_burst_parts())
    if (heli := find_path(scene, "L7_Static/L7_Helicopter")) is not None:
        heli.setdefault("children", []).append(rotor_dust())
    return scene
