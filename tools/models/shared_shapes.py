"""Shapes several models share: eyes, legs, remains."""

import geom


def eyes(mesh, uv, joint, x, y, z, r, pupil=True, tilt=1.0):
    for side in (1, -1):
        mesh.add(geom.ellipsoid((x * side, y, z), (r * 0.7, r, r * 0.55), segments=8, rings=5), uv["eye"], joint)
        if pupil:
            mesh.add(geom.ellipsoid((x * side * (1 + 0.05 * tilt), y, z + r * 0.45), (r * 0.35, r * 0.75, r * 0.25),
                                    segments=6, rings=4), uv["pupil"], joint)


def leg(mesh, uv, top, bottom, r_top, r_bottom, skin, foot=None, foot_uv=None, segments=8):
    mid = geom.lerp(top, bottom, 0.5)
    mesh.add(geom.tube([top, mid, bottom], [r_top, (r_top + r_bottom) / 2, r_bottom], segments=segments), uv, skin)
    if foot:
        mesh.add(geom.ellipsoid(geom.add(bottom, (0.0, -r_bottom * 0.3, foot[2] * 0.4)), foot, segments=8, rings=5),
                 foot_uv or uv, skin)


def remains(mesh, uv, size, fur_uv):
    """A chunk of meat with a bone through it and tufts of the creature's coat."""
    s = size
    mesh.add(geom.ellipsoid((0.0, 0.5 * s, 0.0), (0.9 * s, 0.5 * s, 0.7 * s), segments=10, rings=6), uv["meat"])
    mesh.add(geom.ellipsoid((0.25 * s, 0.82 * s, 0.1 * s), (0.4 * s, 0.18 * s, 0.3 * s), segments=8, rings=4), uv["fat"])
    bone = [(-1.4 * s, 0.45 * s, -0.3 * s), (0.0, 0.55 * s, 0.0), (1.4 * s, 0.45 * s, 0.3 * s)]
    mesh.add(geom.tube(bone, [0.16 * s] * 3, segments=6), uv["bone"])
    for end in (bone[0], bone[-1]):
        for dz in (-0.12 * s, 0.12 * s):
            mesh.add(geom.ellipsoid(geom.add(end, (0.0, 0.0, dz)), (0.17 * s, 0.17 * s, 0.17 * s), segments=6, rings=4),
                     uv["bone"])
    for x, z in ((-0.9, 0.7), (0.8, -0.8), (-0.2, -1.0)):
        mesh.add(geom.ellipsoid((x * s, 0.15 * s, z * s), (0.35 * s, 0.15 * s, 0.3 * s), segments=6, rings=4), fur_uv)


def remains_cells(atlas):
    return {"meat": atlas.flat("meat", (0.70, 0.16, 0.14)), "fat": atlas.flat("fat", (0.95, 0.80, 0.75)),
            "bone": atlas.flat("bone", (0.96, 0.94, 0.86))}
