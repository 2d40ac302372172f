"""The one palette every model draws from: name -> sRGB hex. Materials store linear values."""

SRGB = {
    # ground and rock
    "Sand_Light": "#D9B27C", "Sand": "#C8955B", "Dust": "#E3C9A0", "Riverbed_Silt": "#BFA88A",
    "Sandstone_Ochre": "#D08A45", "Sandstone_Red": "#B5562E", "Sandstone_Dark": "#7E3A22",
    "Rock_Grey": "#8A7B6B",
    # plants
    "Scrub_Olive": "#7A7A3A", "Dry_Grass": "#B79B52", "Cactus_Green": "#5B7F3A",
    "Cactus_Flower": "#E05A7A",
    # people
    "Uniform_Player": "#4F6B32", "Uniform_Enemy": "#5A2D2A",
    "Skin_0": "#4F6B32", "Skin_1": "#9C8255", "Skin_2": "#4F5D6E",
    "Head_0": "#E0AC8A", "Head_1": "#B07A55", "Head_2": "#6E4A32",
    "Gear": "#3B3226", "Uniform_Prisoner": "#D9772B", "Uniform_Pilot": "#6B7560",
    "Uniform_Medic": "#E6E2D6", "Uniform_Civilian": "#5A7FA8", "Medic_Cross": "#C0302A",
    # weapons
    "Gun_Metal": "#2E2E30", "Gun_Wood": "#6B4A2E", "Launcher_Olive": "#55603A",
    # animals
    "Deer_Coat": "#9A6A3E", "Deer_Belly": "#D8C2A0", "Deer_Dark": "#2E2620", "Antler": "#CDBB95",
    # vehicles
    "Tank_Paint": "#7A6A45", "Truck_Paint": "#5C6236", "Jeep_Paint": "#6B6E3E",
    "Car_Paint": "#A8382B", "Car_Paint_Blue": "#3A5F8A", "Car_Paint_White": "#D8D4C8",
    "Heli_Paint": "#4D5A3A", "Jet_Grey": "#8B939A", "Glass": "#2B3A44", "Tyre": "#222222",
    "Steel": "#6F6F6C", "Lamp": "#F2E3A0", "Burnt_Metal": "#2A2624",
    # props and places
    "Barrel_Fuel": "#3F6B4A", "Barrel_Explosive": "#C23B22", "Hazard_Yellow": "#E8B52A",
    "Crate_Wood": "#9C6B3C", "Crate_Dark": "#6E4A2A", "Sandbag": "#B9A27A",
    "Corrugated_Metal": "#8E8A80", "Rust": "#8A4B2A", "Timber": "#7A5A3A",
    "Fence_Wire": "#5A5A58", "Cell_Iron": "#3A3A3C", "Lock_Brass": "#B8913A",
    "Flag_Red": "#C8302A", "Flag_Pole": "#CFCFCF", "Concrete": "#A39D92",
    "Asphalt": "#3C3B3A", "Road_Paint": "#E6DCC0", "Officer_Red": "#A3262A",
}


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def linear(name):
    h = SRGB[name].lstrip("#")
    rgb = [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)]
    return [srgb_to_linear(c) for c in rgb] + [1.0]
