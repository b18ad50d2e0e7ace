#!/usr/bin/env python3
"""Writes every model of the game into content/models as glTF binaries.

    tools/models/make_models.py [OUT_DIR]      write the files (default content/models)
    tools/models/make_models.py --check DIR    exit 1 when DIR differs from a fresh run
    tools/models/make_models.py --preview DIR  also render PNG previews into DIR
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cat  # noqa: E402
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


MODELS = {"cat": make_cat}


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
        tris = sum(p[0].triangles() for p in parts.values())
        print("%-16s %7d bytes %6d triangles" % (fname, len(data), tris))
    if preview_dir:
        import preview
        preview.render_all(built, preview_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
