"""Items and props of the meadow: each a function returning its mesh and
atlas, built in metres standing on y = 0 (or centred where it floats)."""

import math

import atlas as tex
import geom
from atlas import Atlas, mix
from noise import fbm, hash01


def cone(segments=10):
    return geom.lathe([(1.0, 0.0), (1.0, 0.0), (0.0, 1.0)], segments)


def disc(segments=16):
    """A flat-topped cylinder of radius 1 from y 0 to 1 with hard rims."""
    return geom.lathe([(0.0, 0.0), (1.0, 0.0), (1.0, 0.0), (1.0, 1.0), (1.0, 1.0), (0.0, 1.0)], segments)


def tree():
    a = Atlas("tree")
    bark = a.pattern("bark", 24, tex.bark)

    def leaves(x, y):
        n = fbm(x * 5, y * 5, 51, 3)
        return mix((0.16, 0.42, 0.16), (0.36, 0.66, 0.24), n)
    leaf = a.pattern("leaves", 24, leaves)
    m = geom.Mesh()
    m.add(geom.tube([(0, -0.05, 0), (0, 0.8, 0.02), (0.05, 1.7, 0), (0.02, 2.4, -0.02)], [0.26, 0.2, 0.17, 0.12],
                    segments=9), bark)
    m.add(geom.tube([(0.05, 1.6, 0), (0.6, 2.2, 0.2)], [0.08, 0.05], segments=6), bark)
    for c, r in (((0, 3.0, 0), (1.25, 1.05, 1.25)), ((0.65, 2.45, 0.35), (0.85, 0.75, 0.85)),
                 ((-0.6, 2.55, -0.3), (0.9, 0.75, 0.9)), ((0.1, 2.5, -0.7), (0.75, 0.65, 0.75))):
        m.add(geom.ellipsoid(c, r, segments=12, rings=7), leaf)
    return m, a


def house():
    a = Atlas("house", size=64)
    wood = a.pattern("planks", 32, lambda x, y: mix((0.72, 0.52, 0.32), (0.5, 0.33, 0.18),
                                                     0.8 if (y * 8) % 1.0 < 0.1 else 0.25 * fbm(x * 8, y * 8, 3, 2)))
    roof = a.pattern("roof", 16, lambda x, y: mix((0.72, 0.22, 0.16), (0.5, 0.14, 0.1),
                                                   0.7 if (y * 10) % 1.0 < 0.15 or ((x * 4 + int(y * 10) * 0.5) % 1.0) < 0.08
                                                   else 0.1))
    glass = a.flat("glass", (0.55, 0.75, 0.9))
    frame = a.flat("frame", (0.96, 0.94, 0.88))
    stone = a.flat("stone", (0.56, 0.55, 0.54), 0.1)
    chimney = a.flat("chimney", (0.62, 0.32, 0.25), 0.08)
    m = geom.Mesh()
    w, d, h = 3.8, 2.8, 2.6
    # Walls in bands so the planks keep their size.
    for y0 in (0.3, 1.45):
        m.add(geom.box((0, y0 + 0.575, 0), (w, 0.575, d)), wood)
    m.add(geom.box((0, 0.15, 0), (w + 0.08, 0.15, d + 0.08)), stone)
    # The gable roof along X: two slabs and the end triangles.
    ridge, eave, over = 4.0, h + 0.1, 0.35
    half = d + over
    slope = math.degrees(math.atan2(ridge - eave, half))
    slab_len = math.hypot(ridge - eave, half) / 2
    for side in (1, -1):
        frame_r = geom.rot_x(slope * side)
        m.add(geom.box((0, (ridge + eave) / 2 + 0.06, side * half / 2), (w + over, 0.08, slab_len + 0.05), frame_r), roof)
    gable = geom.Part()
    for sx in (1, -1):
        x = sx * (w - 0.05)
        base = len(gable.verts)
        pts = [(x, h, -d), (x, h, d), (x, ridge - 0.05, 0)]
        if sx > 0:
            pts = [pts[1], pts[0], pts[2]]
        for p in pts:
            gable.verts.append((p, (float(sx), 0.0, 0.0), (0.5 + p[2] / (2 * d), (p[1] - h) / (ridge - h))))
        gable.tris.append((base, base + 1, base + 2))
    m.add(gable, wood)
    m.add(geom.box((2.0, 3.9, 1.0), (0.3, 0.6, 0.3)), chimney)
    # Windows on every side; on the front (-Z) they leave the middle to the door.
    for cx, cz, nx, nz in ((-1.8, d, 0, 1), (1.8, d, 0, 1), (w, -1.0, 1, 0), (w, 1.0, 1, 0), (-w, 0.0, -1, 0),
                           (-2.4, -d, 0, -1), (2.4, -d, 0, -1)):
        half_w = (0.06 if nx else 0.5, 0.45, 0.5 if nx else 0.06)
        m.add(geom.box((cx, 1.55, cz), half_w), frame)
        inner = (0.08 if nx else 0.38, 0.34, 0.38 if nx else 0.08)
        m.add(geom.box((cx + nx * 0.03, 1.55, cz + nz * 0.03), inner), glass)
    return m, a


def garden_wall():
    a = Atlas("wall")

    def stones(x, y):
        row = int(y * 4)
        col = (x * 3 + row * 0.5) % 1.0
        edge = (y * 4) % 1.0 < 0.1 or col < 0.06
        n = fbm(x * 6, y * 6, 61, 2)
        return (0.36, 0.35, 0.34) if edge else mix((0.55, 0.54, 0.52), (0.7, 0.69, 0.66), n)
    stone = a.pattern("stones", 48, stones)
    cap = a.flat("cap", (0.62, 0.6, 0.57), 0.08)
    m = geom.Mesh()
    # Segments one metre long so the stones keep their size.
    for k in range(14):
        z = -7.0 + k + 0.5
        m.add(geom.box((0, 0.85, z), (0.28, 0.85, 0.5)), stone)
    m.add(geom.box((0, 1.76, 0), (0.33, 0.08, 7.05)), cap)
    return m, a


def arrow():
    a = Atlas("arrow")
    gold = a.flat("gold", (1.0, 0.82, 0.15), 0.02)
    rim = a.flat("rim", (0.95, 0.4, 0.1), 0.02)
    m = geom.Mesh()
    m.add(geom.tube([(0, 0, -0.38), (0, 0, 0.08)], [0.055, 0.055], segments=10), gold)
    m.add(cone(12).placed((0, 0, 0.05), (0.13, 0.34, 0.13), geom.rot_x(90)), gold)
    m.add(disc(12).placed((0, 0, 0.02), (0.135, 0.04, 0.135), geom.rot_x(90)), rim)
    return m, a


def gift():
    a = Atlas("gift")
    paper = a.pattern("paper", 32, lambda x, y: (0.85, 0.16, 0.2) if (x * 4 + y * 4) % 1.0 > 0.25 else (0.95, 0.35, 0.4))
    ribbon = a.flat("ribbon", (1.0, 0.84, 0.2), 0.03)
    m = geom.Mesh()
    s = 0.25
    m.add(geom.box((0, s, 0), (s, s, s)), paper)
    m.add(geom.box((0, s, 0), (s + 0.01, s + 0.01, 0.05)), ribbon)
    m.add(geom.box((0, s, 0), (0.05, s + 0.01, s + 0.01)), ribbon)
    for side in (1, -1):
        m.add(geom.ellipsoid((0.08 * side, 2 * s + 0.06, 0), (0.09, 0.06, 0.04), geom.rot_z(-25 * side), 8, 5), ribbon)
    m.add(geom.ellipsoid((0, 2 * s + 0.03, 0), (0.04, 0.035, 0.04), segments=6, rings=4), ribbon)
    return m, a


def meat():
    a = Atlas("meat")
    flesh = a.pattern("flesh", 32, lambda x, y: mix((0.72, 0.18, 0.15), (0.85, 0.32, 0.26), fbm(x * 5, y * 5, 71, 2)))
    bone = a.flat("bone", (0.96, 0.93, 0.84))
    m = geom.Mesh()
    tilt = geom.rot_z(12)
    m.add(geom.ellipsoid((0.03, 0.1, 0), (0.14, 0.095, 0.11), tilt, 12, 7), flesh)
    m.add(geom.tube([(-0.08, 0.085, 0), (-0.2, 0.06, 0)], [0.028, 0.025], segments=8), bone)
    for dz in (-0.025, 0.025):
        m.add(geom.ellipsoid((-0.215, 0.06, dz), (0.032, 0.03, 0.03), segments=6, rings=4), bone)
    return m, a


def pond():
    a = Atlas("pond")

    def water(x, y):
        n = fbm(x * 4, y * 4, 81, 3)
        ring = 0.5 + 0.5 * math.sin(math.hypot(x - 0.5, y - 0.5) * 40 + n * 3)
        return mix((0.2, 0.45, 0.78), (0.45, 0.7, 0.92), 0.6 * ring * n)
    surface = a.pattern("water", 40, water)
    rock = a.flat("rock", (0.55, 0.54, 0.5), 0.1)
    pad = a.flat("pad", (0.3, 0.62, 0.25))
    m = geom.Mesh()
    m.add(geom.lathe([(1.35, 0.03), (0.0, 0.03)], 20).placed((0, 0, 0), (1.0, 1.0, 1.0)),
          None, uv_at=lambda p, n: (surface(0.5 + p[0] / 2.8, 0.5 + p[2] / 2.8)))
    for k in range(14):
        ang = 2 * math.pi * k / 14
        r = 1.42 + 0.06 * hash01(k, 3)
        size = 0.14 + 0.06 * hash01(k, 5)
        m.add(geom.ellipsoid((r * math.cos(ang), 0.04, r * math.sin(ang)), (size, size * 0.6, size * 1.2),
                             geom.rot_y(-math.degrees(ang)), 7, 4), rock)
    for x, z in ((0.5, 0.3), (-0.4, -0.5)):
        m.add(geom.lathe([(0.0, 0.0), (0.22, 0.0), (0.22, 0.0), (0.0, 0.015)], 10, arc=320).placed((x, 0.035, z)), pad)
    return m, a


def football():
    a = Atlas("ball")
    # Dark patches at the twelve corners of an icosahedron, found by direction.
    phi = (1 + 5 ** 0.5) / 2
    corners = [geom.norm(v) for v in ((0, 1, phi), (0, -1, phi), (0, 1, -phi), (0, -1, -phi), (1, phi, 0), (-1, phi, 0),
                                      (1, -phi, 0), (-1, -phi, 0), (phi, 0, 1), (-phi, 0, 1), (phi, 0, -1), (-phi, 0, -1))]

    def leather(x, y):
        lon, lat = 2 * math.pi * x, math.pi * (0.5 - y)
        d = (math.cos(lat) * math.sin(lon), math.sin(lat), math.cos(lat) * math.cos(lon))
        best = max(geom.dot(d, c) for c in corners)
        return (0.1, 0.1, 0.12) if best > 0.93 else (0.97, 0.97, 0.95)
    skin = a.pattern("leather", 48, leather)
    m = geom.Mesh()
    m.add(geom.ellipsoid((0, 0.3, 0), (0.3, 0.3, 0.3), segments=18, rings=12), None,
          uv_at=lambda p, n: skin((math.atan2(n[0], n[2]) / (2 * math.pi)) % 1.0, 0.5 - math.asin(max(-1, min(1, n[1]))) / math.pi))
    return m, a


def apple():
    a = Atlas("apple")
    peel = a.pattern("peel", 32, lambda x, y: mix((0.78, 0.1, 0.08), (0.95, 0.35, 0.15), fbm(x * 3, y * 8, 91, 2) * (1 - y)))
    stem = a.flat("stem", (0.4, 0.26, 0.14))
    leaf = a.flat("leaf", (0.3, 0.65, 0.2))
    profile = [(0.0, 0.02), (0.06, 0.0), (0.12, 0.05), (0.14, 0.13), (0.12, 0.22), (0.06, 0.26), (0.0, 0.23)]
    m = geom.Mesh()
    m.add(geom.lathe(profile, 14), peel)
    m.add(geom.tube([(0, 0.22, 0), (0.015, 0.3, 0)], [0.01, 0.008], segments=5), stem)
    m.add(geom.ellipsoid((0.05, 0.28, 0), (0.05, 0.008, 0.025), geom.rot_z(20), 6, 3), leaf)
    return m, a


def mushroom():
    a = Atlas("mushroom")

    def cap_pattern(x, y):
        spot = hash01(int(x * 6), int(y * 4), 7) > 0.6 and ((x * 6) % 1.0 - 0.5) ** 2 + ((y * 4) % 1.0 - 0.5) ** 2 < 0.08
        return (0.98, 0.96, 0.9) if spot else (0.85, 0.14, 0.12)
    cap = a.pattern("cap", 40, cap_pattern)
    stem = a.flat("stem", (0.96, 0.93, 0.85))
    m = geom.Mesh()
    m.add(geom.lathe([(0.0, 0.0), (0.045, 0.0), (0.04, 0.06), (0.035, 0.13), (0.0, 0.13)], 10), stem)
    m.add(geom.lathe([(0.0, 0.11), (0.13, 0.1), (0.125, 0.14), (0.09, 0.19), (0.0, 0.21)], 14), cap)
    return m, a


def milk_bottle():
    a = Atlas("milk")
    glass = a.pattern("glass", 32, lambda x, y: (0.2, 0.45, 0.85) if 0.45 < y < 0.7 else (0.98, 0.98, 0.95))
    cap = a.flat("cap", (0.2, 0.45, 0.85))
    m = geom.Mesh()
    prof = [(0.0, 0.0), (0.085, 0.0), (0.09, 0.02), (0.09, 0.24), (0.07, 0.3), (0.04, 0.35), (0.04, 0.39), (0.0, 0.39)]
    m.add(geom.lathe(prof, 14), glass)
    m.add(disc(12).placed((0, 0.38, 0), (0.047, 0.04, 0.047)), cap)
    return m, a


def coin():
    a = Atlas("coin")
    gold = a.flat("gold", (1.0, 0.8, 0.18), 0.03)
    dark = a.flat("dark", (0.85, 0.6, 0.1), 0.03)
    m = geom.Mesh()
    m.add(disc(18).placed((0, 0, -0.025), (0.22, 0.05, 0.22), geom.rot_x(90)), gold)
    # A paw on both faces.
    for side in (1, -1):
        z = 0.027 * side
        m.add(geom.ellipsoid((0, -0.03, z), (0.06, 0.05, 0.008), segments=8, rings=4), dark)
        for x, y in ((-0.07, 0.04), (-0.025, 0.08), (0.025, 0.08), (0.07, 0.04)):
            m.add(geom.ellipsoid((x, y, z), (0.022, 0.026, 0.007), segments=6, rings=3), dark)
    return m, a


def vase():
    a = Atlas("vase")
    glaze = a.pattern("glaze", 32, lambda x, y: (0.45, 0.3, 0.68) if (y * 6) % 1.0 > 0.2 else (0.95, 0.85, 0.4))
    stem = a.flat("stem", (0.25, 0.55, 0.2))
    petals = [a.flat("petal%d" % k, c) for k, c in enumerate(((0.98, 0.9, 0.2), (0.95, 0.4, 0.55), (1.0, 1.0, 1.0)))]
    m = geom.Mesh()
    m.add(geom.lathe([(0.0, 0.0), (0.1, 0.0), (0.16, 0.1), (0.15, 0.2), (0.08, 0.3), (0.09, 0.34), (0.0, 0.33)], 12),
          glaze)
    for k, (x, z, h) in enumerate(((0.0, 0.0, 0.52), (0.07, 0.03, 0.46), (-0.06, -0.04, 0.48))):
        top = (x * 1.6, h, z * 1.6)
        m.add(geom.tube([(x * 0.3, 0.3, z * 0.3), top], [0.01, 0.008], segments=5, rings_cap=1), stem)
        m.add(geom.ellipsoid(top, (0.05, 0.03, 0.05), segments=8, rings=4), petals[k])
    return m, a


def ground():
    """120 m square with gentle relief: flat where the game is played, rising
    into low hills at the edges."""
    m = geom.Mesh()
    n, size = 40, 120.0

    def height(x, z):
        r = max(abs(x), abs(z))
        bumps = fbm(x / 9.0 + 100, z / 9.0 + 100, 13, 3)
        hills = smooth(40.0, 58.0, r) * (1.2 + 2.5 * bumps)
        return 0.03 * (bumps - 0.5) * (1.0 - smooth(30.0, 40.0, r)) + hills

    part = geom.Part()
    step = size / n
    for i in range(n + 1):
        for j in range(n + 1):
            x, z = -size / 2 + j * step, -size / 2 + i * step
            y = height(x, z)
            dx = height(x + 0.5, z) - height(x - 0.5, z)
            dz = height(x, z + 0.5) - height(x, z - 0.5)
            part.verts.append(((x, y, z), geom.norm((-dx, 1.0, -dz)), (0.0, 0.0)))
    for i in range(n):
        for j in range(n):
            a = i * (n + 1) + j
            part.tris += [(a, a + n + 1, a + 1), (a + 1, a + n + 1, a + n + 2)]
    m.add(part, None, uv_at=lambda p, nn: (p[0] / 3.0, p[2] / 3.0))
    return m


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def sky():
    """A dome seen from inside: normals point in, faces wound inward."""
    prof = [(math.cos(math.radians(a)) * 200.0, math.sin(math.radians(a)) * 200.0) for a in (-10, 0, 10, 25, 45, 70, 90)]
    prof[-1] = (0.0, 200.0)
    dome = geom.lathe(prof, 16)
    inward = geom.Part()
    inward.verts = [(p, geom.mul(n, -1.0), st) for p, n, st in dome.verts]
    inward.tris = [(a, c, b) for a, b, c in dome.tris]
    m = geom.Mesh()
    m.add(inward, None, uv_at=lambda p, n: (0.5, max(0.02, min(0.98, 0.9 - 0.85 * p[1] / 200.0))))
    return m


def sky_texture():
    return tex.tiled_texture(16, lambda x, y: mix((0.32, 0.55, 0.9), (0.85, 0.92, 0.98), y ** 1.5))


def rock():
    """A low, lumpy slab of rock 6 m across and 1 m high, for slopes and ledges."""
    a = Atlas("rock")
    face = a.pattern("rock", 48, tex.stone)
    moss = a.flat("moss", (0.35, 0.5, 0.25), 0.1)
    m = geom.Mesh()
    base = geom.ellipsoid((0, 0.35, 0), (3.0, 0.65, 3.0), segments=14, rings=7)
    lumpy = geom.Part()
    for p, n, st in base.verts:
        bump = 1.0 + 0.12 * (fbm(p[0] * 0.8 + 5, p[2] * 0.8 + 5, 17, 2) - 0.5) * 2
        lumpy.verts.append(((p[0] * bump, max(p[1], 0.0) * bump if p[1] > 0 else p[1], p[2] * bump), n, st))
    lumpy.tris = base.tris
    m.add(lumpy, face)
    for x, z in ((1.4, 1.0), (-1.2, -1.3)):
        m.add(geom.ellipsoid((x, 0.78, z), (0.8, 0.12, 0.6), segments=8, rings=4), moss)
    return m, a


def bowl(content):
    """A round bowl; full of water or of food."""
    a = Atlas("bowl_" + content)
    glaze = a.flat("glaze", (0.3, 0.55, 0.8) if content == "water" else (0.85, 0.3, 0.25), 0.03)
    rim = a.flat("rim", (0.95, 0.95, 0.92))
    inside = a.flat("inside", (0.35, 0.62, 0.92) if content == "water" else (0.62, 0.38, 0.22), 0.15)
    m = geom.Mesh()
    m.add(geom.lathe([(0.0, 0.0), (0.22, 0.0), (0.3, 0.12), (0.3, 0.12), (0.28, 0.15), (0.0, 0.15)], 16), glaze)
    m.add(geom.lathe([(0.3, 0.12), (0.31, 0.135), (0.28, 0.15)], 16), rim)
    if content == "water":
        m.add(geom.lathe([(0.27, 0.152), (0.0, 0.152)], 16), inside)
    else:
        for k in range(7):
            ang = 2 * math.pi * k / 7
            r = 0.12 if k else 0.0
            m.add(geom.ellipsoid((r * math.cos(ang), 0.16, r * math.sin(ang)), (0.07, 0.04, 0.06), segments=6, rings=4),
                  inside)
    return m, a


def flower(bloom):
    a = Atlas("flower")
    stem = a.flat("stem", (0.28, 0.58, 0.22))
    petal = a.flat("petal", (0.95, 0.45, 0.65))
    heart = a.flat("heart", (1.0, 0.85, 0.2))
    bud = a.flat("bud", (0.45, 0.68, 0.3))
    m = geom.Mesh()
    for k, (x, z, h) in enumerate(((0.0, 0.0, 0.55), (0.18, 0.1, 0.42), (-0.15, -0.12, 0.47))):
        top = (x, h, z)
        m.add(geom.tube([(x * 0.3, 0.0, z * 0.3), (x * 0.7, h * 0.5, z * 0.7), top], [0.015, 0.013, 0.011],
                        segments=5, rings_cap=1), stem)
        m.add(geom.ellipsoid((x * 0.6 + 0.04, h * 0.35, z * 0.6), (0.06, 0.01, 0.025), geom.rot_y(30 * k), 6, 3), stem)
        if bloom:
            for p in range(5):
                ang = 2 * math.pi * p / 5 + k
                m.add(geom.ellipsoid((x + 0.05 * math.cos(ang), h, z + 0.05 * math.sin(ang)), (0.05, 0.012, 0.03),
                                     geom.rot_y(-math.degrees(ang)), 6, 3), petal)
            m.add(geom.ellipsoid(top, (0.025, 0.02, 0.025), segments=6, rings=4), heart)
        else:
            m.add(geom.ellipsoid(geom.add(top, (0, 0.02, 0)), (0.03, 0.05, 0.03), segments=6, rings=4), bud)
    return m, a


def door(window=False):
    """A plank door (or a dark window) 1.2 x 2 m, 0.1 m thick, facing +Z."""
    a = Atlas("window" if window else "door")
    planks = a.pattern("planks", 40, lambda x, y: mix((0.55, 0.34, 0.18), (0.4, 0.24, 0.12),
                                                       0.8 if (x * 5) % 1.0 < 0.08 else 0.2 * fbm(x * 5, y * 10, 9, 2)))
    frame = a.flat("frame", (0.96, 0.94, 0.88))
    glass = a.flat("glass", (0.12, 0.16, 0.25))
    knob = a.flat("knob", (0.95, 0.78, 0.25))
    m = geom.Mesh()
    if window:
        m.add(geom.box((0, 0, 0), (0.6, 0.4, 0.04)), glass)
        for x in (-0.6, 0.0, 0.6):
            m.add(geom.box((x, 0, 0.01), (0.05, 0.45, 0.05)), frame)
        for y in (-0.42, 0.42):
            m.add(geom.box((0, y, 0.01), (0.65, 0.05, 0.05)), frame)
    else:
        m.add(geom.box((0, 0, 0), (0.58, 0.98, 0.04)), planks)
        for y in (-0.6, 0.6):
            m.add(geom.box((0, y, 0.0), (0.56, 0.06, 0.05)), planks)
        m.add(geom.ellipsoid((0.42, 0.0, 0.07), (0.04, 0.04, 0.03), segments=6, rings=4), knob)
    return m, a


def lamp():
    a = Atlas("lamp")
    metal = a.flat("metal", (0.2, 0.2, 0.22))
    light = a.flat("light", (1.0, 0.92, 0.55), 0.0)
    m = geom.Mesh()
    m.add(geom.lathe([(0.0, -0.12), (0.07, -0.12), (0.07, -0.12), (0.07, -0.1), (0.07, -0.1), (0.0, -0.1)], 8), metal)
    m.add(geom.lathe([(0.0, -0.1), (0.055, -0.1), (0.065, 0.06), (0.0, 0.06)], 8), light)
    m.add(cone(8).placed((0, 0.06, 0), (0.09, 0.07, 0.09)), metal)
    m.add(geom.tube([(0, 0.13, 0), (0, 0.15, -0.1)], [0.012, 0.012], segments=5), metal)
    return m, a


def weathervane():
    """A rooster on an arrow on a pole, centred on its pole."""
    a = Atlas("vane")
    iron = a.flat("iron", (0.18, 0.18, 0.2))
    gold = a.flat("gold", (0.9, 0.7, 0.2))
    m = geom.Mesh()
    m.add(geom.tube([(0, -0.4, 0), (0, 0.3, 0)], [0.02, 0.015], segments=6), iron)
    m.add(geom.tube([(0, 0.1, -0.5), (0, 0.1, 0.4)], [0.012, 0.012], segments=5), iron)
    m.add(cone(6).placed((0, 0.1, 0.4), (0.05, 0.12, 0.02), geom.rot_x(90)), iron)
    m.add(geom.box((0, 0.1, -0.5), (0.01, 0.07, 0.06)), iron)
    m.add(geom.ellipsoid((0, 0.3, 0.0), (0.02, 0.08, 0.12), segments=8, rings=5), gold)
    m.add(geom.ellipsoid((0, 0.4, 0.1), (0.02, 0.05, 0.04), segments=6, rings=4), gold)
    m.add(geom.ellipsoid((0, 0.36, -0.12), (0.015, 0.09, 0.05), geom.rot_x(-30), 6, 4), gold)
    return m, a


def claws():
    """Three curved claw marks of a swipe, in a 0.6 x 0.1 x 0.3 box."""
    a = Atlas("claw")
    bone = a.flat("claw", (0.96, 0.94, 0.86))
    m = geom.Mesh()
    for x in (-0.18, 0.0, 0.18):
        pts = [(x - 0.04, 0.0, -0.14), (x, 0.03, 0.0), (x + 0.03, 0.0, 0.14)]
        m.add(geom.tube(pts, [0.02, 0.03, 0.005], segments=6), bone)
    return m, a


def bones():
    """A little heap of bones, where remains were eaten."""
    a = Atlas("bones")
    bone = a.flat("bone", (0.95, 0.93, 0.85))
    m = geom.Mesh()
    for k, (x, z, yaw) in enumerate(((0.0, 0.0, 20), (0.08, 0.1, 100), (-0.1, 0.05, 150), (0.02, -0.12, 60))):
        d = geom.apply(geom.rot_y(yaw), (0.14, 0.0, 0.0))
        y = 0.025 + 0.02 * (k % 2)
        a_end, b_end = geom.sub((x, y, z), d), geom.add((x, y, z), d)
        m.add(geom.tube([a_end, b_end], [0.018, 0.018], segments=5), bone)
        for end in (a_end, b_end):
            m.add(geom.ellipsoid(end, (0.028, 0.025, 0.028), segments=6, rings=4), bone)
    return m, a


def post():
    """A painted marker post 1.2 m high with a flag."""
    a = Atlas("post")
    wood = a.pattern("wood", 32, tex.wood)
    flag = a.flat("flag", (0.95, 0.3, 0.2))
    m = geom.Mesh()
    m.add(disc(8).placed((0, 0, 0), (0.06, 1.2, 0.06)), wood)
    m.add(cone(8).placed((0, 1.2, 0), (0.065, 0.08, 0.065)), wood)
    m.add(geom.box((0, 1.0, 0.18), (0.01, 0.1, 0.17)), flag)
    return m, a


def fence():
    """A two-metre run of picket fence along X, 0.9 m high."""
    a = Atlas("fence")
    wood = a.pattern("wood", 32, lambda x, y: mix((0.93, 0.9, 0.82), (0.8, 0.76, 0.68), fbm(x * 3, y * 12, 4, 2)))
    m = geom.Mesh()
    for x in (-0.95, 0.95):
        m.add(geom.box((x, 0.5, 0), (0.05, 0.5, 0.05)), wood)
    for y in (0.3, 0.7):
        m.add(geom.box((0, y, 0.06), (1.0, 0.04, 0.015)), wood)
    for k in range(8):
        x = -0.77 + k * 0.22
        m.add(geom.box((x, 0.42, 0.09), (0.045, 0.42, 0.012)), wood)
        m.add(cone(4).placed((x, 0.84, 0.09), (0.064, 0.08, 0.017), geom.rot_y(45)), wood)
    return m, a
