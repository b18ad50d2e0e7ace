#!/usr/bin/env python3
"""Writes every model of the game into content/models as glTF binaries.

    tools/models/make_models.py [OUT_DIR]      write the files (default content/models)
    tools/models/make_models.py --check DIR    exit 1 when DIR differs from a fresh run
    tools/models/make_models.py --preview DIR  also render PNG previews into DIR
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cat  # noqa: E402
import creatures  # noqa: E402
import shared_shapes  # noqa: E402
import props  # noqa: E402
from atlas import grass  # noqa: E402
from atlas import tiled_texture  # noqa: E402
from glb import REPEAT  # noqa: E402
import geom  # noqa: E402
from glb import Glb  # noqa: E402
from rig import write_rigged  # noqa: E402


def stand_in_fit(size, floor=-0.5):
    """Scale and offset mapping a model built in metres onto the unit stand-in
    its scene objects carry: at the object's usual scale it shows true size."""
    return tuple(1.0 / s for s in size), (0.0, floor, 0.0)


def make_cat():
    glb = Glb()
    atlases = [cat.coat_atlas(name) for name in cat.COATS]
    uv = atlases[0][1]
    mesh = cat.build_mesh(uv)
    textures = [glb.texture(a.name, a.png()) for a, _ in atlases]
    material = glb.material("CatFur", textures[0])
    scale, offset = stand_in_fit(cat.STAND_IN)
    write_rigged(glb, "cat", mesh, material, cat.SKELETON, cat.CLIPS, scale, offset)
    return glb, {"cat": (mesh, cat.SKELETON, cat.CLIPS, atlases[0][0])}


# Remains lie where the creature fell: the body prefabs sit 0.1 m up, unscaled.
REMAINS_FLOOR = -0.1


def make_creature(kind, material, built, stand_in, remains_size):
    atlas, uv, skeleton, mesh, clips = built
    glb = Glb()
    texture = glb.texture(kind, atlas.png())
    scale, offset = stand_in_fit(stand_in)
    write_rigged(glb, kind, mesh, glb.material(material, texture), skeleton, clips, scale, offset)
    remains = geom.Mesh()
    shared_shapes.remains(remains, uv, remains_size, uv["fur"](0.5, 0.5) if callable(uv["fur"]) else uv["fur"])
    glb.node(kind + "_remains", mesh=glb.mesh(kind + "_remains", remains, glb.material("Meat", texture)),
             translation=(0.0, REMAINS_FLOOR, 0.0))
    return glb, {kind: (mesh, skeleton, clips, atlas), kind + "_remains": (remains, None, None, atlas)}


CREATURES = {
    "wolf": lambda: make_creature("wolf", "WolfFur", creatures.quad_model(
        "wolf", creatures.WOLF, ((0.45, 0.46, 0.5), (0.27, 0.27, 0.31), (0.85, 0.83, 0.8), (0.95, 0.75, 0.2)),
        ("wolf_idle", "wolf_run", "wolf_bite"), (1.0, 0.6, 0.5)), (0.6, 0.8, 1.4), 0.1),
    "rat": lambda: make_creature("rat", "RatFur", creatures.quad_model(
        "rat", creatures.RAT, ((0.45, 0.38, 0.33), (0.3, 0.24, 0.2), (0.62, 0.54, 0.48), (0.05, 0.04, 0.04)),
        ("rat_idle", "rat_run", "rat_bite"), (1.0, 0.5, 0.5)), (0.2, 0.2, 0.45), 0.05),
    "rabbit": lambda: make_creature("rabbit", "RabbitFur", creatures.quad_model(
        "rabbit", creatures.RABBIT, ((0.8, 0.71, 0.6), (0.64, 0.54, 0.44), (0.97, 0.95, 0.92), (0.15, 0.1, 0.08)),
        ("rabbit_idle", "rabbit_run", "rabbit_bite"), (1.0, 0.5, 0.5), hop=True), (0.35, 0.45, 0.5), 0.06),
    "hen": lambda: make_creature("hen", "Feather", creatures.bird_model(
        "hen", creatures.HEN, ((0.97, 0.95, 0.9), (0.84, 0.79, 0.7), (0.98, 0.72, 0.15)), ("hen_idle", "hen_run", "hen_peck"),
        (1.2, 0.5, 0.5)),
        (0.5, 0.55, 0.6), 0.07),
    "chick": lambda: make_creature("chick", "ChickDown", creatures.bird_model(
        "chick", creatures.CHICK, ((1.0, 0.88, 0.3), (0.95, 0.76, 0.2), (0.98, 0.55, 0.1)), ("chick_idle", "chick_run", "chick_peck"),
        (1.0, 0.4, 0.5)),
        (0.25, 0.25, 0.25), 0.04),
    # The meadow's later arrivals: the hunting fox, the guard dog, mice and geese.
    "fox": lambda: make_creature("fox", "FoxFur", creatures.quad_model(
        "fox", creatures.FOX, ((0.9, 0.45, 0.14), (0.7, 0.3, 0.08), (0.98, 0.96, 0.92), (0.9, 0.7, 0.15)),
        ("wolf_idle", "wolf_run", "wolf_bite"), (1.0, 0.6, 0.5)), (0.45, 0.6, 1.1), 0.07),
    "dog": lambda: make_creature("dog", "DogFur", creatures.quad_model(
        "dog", creatures.DOG, ((0.55, 0.38, 0.24), (0.36, 0.24, 0.15), (0.9, 0.82, 0.7), (0.3, 0.18, 0.08)),
        (None, "guard_walk", "guard_bark"), (1.0, 1.0, 0.6)), (0.7, 0.9, 1.5), 0.1),
    "mouse": lambda: make_creature("mouse", "MouseFur", creatures.quad_model(
        "mouse", creatures.MOUSE, ((0.62, 0.57, 0.52), (0.48, 0.44, 0.4), (0.85, 0.8, 0.76), (0.05, 0.04, 0.04)),
        ("mouse_idle", "mouse_run", None), (1.0, 0.4, 0.5)), (0.15, 0.15, 0.3), 0.04),
    "goose": lambda: make_creature("goose", "GooseDown", creatures.bird_model(
        "goose", creatures.GOOSE, ((0.97, 0.97, 0.95), (0.86, 0.86, 0.84), (0.98, 0.55, 0.1)),
        ("goose_idle", "goose_run", "goose_peck"), (1.0, 0.6, 0.5)), (0.6, 0.7, 0.9), 0.07),
    "spider": lambda: make_creature("spider", "SpiderShell", creatures.spider_model((1.0, 0.5, 0.5)),
                                    (0.35, 0.2, 0.35), 0.05),
}

def make_prop(name, material, built, stand_in, floor=-0.5):
    mesh, atlas = built
    glb = Glb()
    texture = glb.texture(name, atlas.png())
    scale, offset = stand_in_fit(stand_in, floor)
    glb.node(name, mesh=glb.mesh(name, mesh, glb.material(material, texture)), translation=offset, scale=scale)
    return glb, {name: (mesh, None, None, atlas)}


def make_props(items):
    """Several props in one file, each its own node, material and texture."""
    glb = Glb()
    out = {}
    for name, material, (mesh, atlas), stand_in, floor in items:
        texture = glb.texture(name, atlas.png())
        scale, offset = stand_in_fit(stand_in, floor)
        glb.node(name, mesh=glb.mesh(name, mesh, glb.material(material, texture)), translation=offset, scale=scale)
        out[name] = (mesh, None, None, atlas)
    return glb, out


class Tiled:
    """A whole texture repeated over a model, for previews like an atlas."""

    def __init__(self, data):
        self.data = data

    def png(self):
        return self.data


def make_ground():
    glb = Glb()
    data = tiled_texture(64, grass)
    mesh = props.ground()
    material = glb.material("Grass", glb.texture("grass", data, wrap=REPEAT))
    scale, offset = stand_in_fit((120.0, 1.0, 120.0), 0.5)
    glb.node("ground", mesh=glb.mesh("ground", mesh, material), translation=offset, scale=scale)
    return glb, {"ground": (mesh, None, None, Tiled(data))}


def make_sky():
    glb = Glb()
    data = props.sky_texture()
    mesh = props.sky()
    material = glb.material("Sky", glb.texture("sky", data), unlit=True)
    glb.node("sky", mesh=glb.mesh("sky", mesh, material))
    return glb, {"sky": (mesh, None, None, Tiled(data))}


PROPS = {
    "ground": make_ground,
    "sky": make_sky,
    "house": lambda: make_prop("house", "Wood", props.house(), (8.0, 4.0, 6.0)),
    "wall": lambda: make_prop("wall", "Stone", props.garden_wall(), (0.6, 2.0, 14.0)),
    "tree": lambda: make_prop("tree", "Wood", props.tree(), (0.8, 3.0, 0.8)),
    "arrow": lambda: make_prop("arrow", "Gold", props.arrow(), (0.25, 0.25, 0.8), 0.0),
    # The gift's collider floats 0.1 m up; the box itself stands on the grass.
    "gift": lambda: make_prop("gift", "Gold", props.gift(), (0.6, 0.6, 0.6), -0.65),
    "meat": lambda: make_prop("meat", "Meat", props.meat(), (0.4, 0.3, 0.4)),
    "pond": lambda: make_prop("pond", "Water", props.pond(), (3.0, 0.1, 3.0)),
    "ball": lambda: make_prop("ball", "Leather", props.football(), (0.6, 0.6, 0.6)),
    "apple": lambda: make_prop("apple", "Apple", props.apple(), (0.3, 0.3, 0.3)),
    "mushroom": lambda: make_prop("mushroom", "Mushroom", props.mushroom(), (0.3, 0.3, 0.3), -0.33),
    "milk": lambda: make_prop("milk", "Milk", props.milk_bottle(), (0.3, 0.5, 0.3), -0.6),
    "coin": lambda: make_prop("coin", "Gold", props.coin(), (0.5, 0.5, 0.1), 0.0),
    "vase": lambda: make_prop("vase", "Cloth", props.vase(), (0.5, 0.5, 0.5), -0.6),
    "rock": lambda: make_prop("rock", "Rock", props.rock(), (6.0, 1.0, 6.0)),
    "bowl": lambda: make_props([("bowl_water", "Water", props.bowl("water"), (1.2, 0.1, 1.2), -0.5),
                                ("bowl_food", "Meat", props.bowl("food"), (0.6, 0.2, 0.6), -0.5)]),
    "flower": lambda: make_props([("flower_bud", "Grass", props.flower(False), (0.8, 0.4, 0.8), -0.5),
                                  ("flower_bloom", "Flower", props.flower(True), (1.0, 0.7, 1.0), -0.5)]),
    "door": lambda: make_props([("door", "Wood", props.door(), (1.2, 2.0, 0.1), 0.0),
                                ("window", "Stone", props.door(window=True), (1.5, 1.0, 0.1), 0.0)]),
    "lamp": lambda: make_prop("lamp", "Lamp", props.lamp(), (0.3, 0.3, 0.3), 0.0),
    "vane": lambda: make_prop("vane", "Stone", props.weathervane(), (0.2, 0.8, 1.2), 0.0),
    "claw": lambda: make_prop("claw", "Bone", props.claws(), (0.6, 0.1, 0.3), 0.0),
    "bones": lambda: make_prop("bones", "Bone", props.bones(), (1.0, 1.0, 1.0), 0.0),
    "post": lambda: make_prop("post", "Wood", props.post(), (1.0, 1.0, 1.0), 0.0),
    "fence": lambda: make_prop("fence", "Wood", props.fence(), (1.0, 1.0, 1.0), 0.0),
}

MODELS = {"cat": make_cat, **CREATURES, **PROPS}


def build_all():
    out = {}
    for name, fn in MODELS.items():
        glb, parts = fn()
        for key, value in parts.items():
            mesh = value[0]
            bad = geom.inside_out(mesh)
            if bad:
                raise SystemExit("%s: %d triangles face inward" % (key, bad))
        out[name + ".glb"] = (glb.bytes(), parts)
    return out


def main(argv):
    if len(argv) >= 2 and argv[0] == "--check":
        fresh = build_all()
        differ = []
        for fname, (data, _) in fresh.items():
            path = os.path.join(argv[1], fname)
            if not os.path.exists(path) or open(path, "rb").read() != data:
                differ.append(fname)
        extra = sorted(set(f for f in os.listdir(argv[1]) if f.endswith(".glb")) - set(fresh))
        for f in differ:
            print("differs from the generator: " + f)
        for f in extra:
            print("not made by the generator: " + f)
        return 1 if differ or extra else 0
    preview_dir = None
    if argv and argv[0] == "--preview":
        preview_dir = argv[1]
        argv = argv[2:]
    out_dir = argv[0] if argv else os.path.join(os.path.dirname(__file__), "..", "..", "content", "models")
    os.makedirs(out_dir, exist_ok=True)
    built = build_all()
    for fname, (data, parts) in built.items():
        with open(os.path.join(out_dir, fname), "wb") as f:
            f.write(data)
        for key, p in parts.items():
            print("%-16s %-16s %7d bytes %6d triangles" % (fname, key, len(data), p[0].triangles()))
    if preview_dir:
        import preview
        preview.render_all(built, preview_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
