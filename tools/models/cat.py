"""The cat: one rig and mesh for the player, the mate and the kittens, four
coats as textures of its one material, and every clip the game plays."""

import math

import geom
from atlas import Atlas, mix
from noise import fbm
from rig import Clip, Skeleton, blend, smooth

# Joints rest where the mesh bends; "_l" is the cat's left, +X (it faces +Z).
SKELETON = Skeleton([
    ("root", None, (0.0, 0.27, -0.12)),
    ("spine", "root", (0.0, 0.28, 0.08)),
    ("neck", "spine", (0.0, 0.33, 0.19)),
    ("head", "neck", (0.0, 0.42, 0.28)),
    ("ear_l", "head", (0.055, 0.49, 0.29)),
    ("ear_r", "head", (-0.055, 0.49, 0.29)),
    ("leg_front_l", "spine", (0.07, 0.24, 0.14)),
    ("paw_front_l", "leg_front_l", (0.07, 0.12, 0.15)),
    ("leg_front_r", "spine", (-0.07, 0.24, 0.14)),
    ("paw_front_r", "leg_front_r", (-0.07, 0.12, 0.15)),
    ("leg_back_l", "root", (0.07, 0.25, -0.15)),
    ("paw_back_l", "leg_back_l", (0.07, 0.12, -0.19)),
    ("leg_back_r", "root", (-0.07, 0.25, -0.15)),
    ("paw_back_r", "leg_back_r", (-0.07, 0.12, -0.19)),
    ("tail_1", "root", (0.0, 0.30, -0.24)),
    ("tail_2", "tail_1", (0.0, 0.38, -0.37)),
    ("tail_3", "tail_2", (0.0, 0.52, -0.42)),
])
J = SKELETON

# The stand-in box the scenes laid the cat out in: 0.45 x 0.5 x 0.9 at scale 1.
STAND_IN = (0.45, 0.5, 0.9)

COATS = {
    # base, stripes, light (muzzle, paws), stripe strength
    "cat_grey": ((0.58, 0.58, 0.60), (0.30, 0.30, 0.33), (0.86, 0.86, 0.86), 1.0),
    "cat_orange": ((0.93, 0.56, 0.22), (0.72, 0.34, 0.10), (0.98, 0.90, 0.78), 1.0),
    "cat_black": ((0.13, 0.12, 0.14), (0.07, 0.07, 0.08), (0.22, 0.21, 0.23), 0.4),
    "cat_white": ((0.95, 0.94, 0.91), (0.85, 0.83, 0.80), (1.0, 1.0, 1.0), 0.25),
}


def coat_atlas(coat):
    base, stripe, light, strength = COATS[coat]
    atlas = Atlas(coat)

    def fur(x, y):
        n = fbm(x * 6, y * 10, 7, 3)
        band = 0.5 + 0.5 * math.sin(y * math.pi * 14 + n * 4.0)
        dark = smooth(0.55, 0.8, band) * strength
        return mix(mix(base, stripe, dark), light, 0.12 * (n - 0.5))

    uv = {"fur": atlas.pattern("fur", 48, fur)}
    uv["light"] = atlas.flat("light", light)
    uv["eye"] = atlas.flat("eye", (0.62, 0.80, 0.18) if coat != "cat_black" else (0.95, 0.78, 0.15))
    uv["pupil"] = atlas.flat("pupil", (0.03, 0.03, 0.03), 0.0)
    uv["nose"] = atlas.flat("nose", (0.92, 0.52, 0.56))
    uv["inner_ear"] = atlas.flat("inner_ear", (0.96, 0.70, 0.72))
    uv["dark"] = atlas.flat("dark", stripe)
    return atlas, uv


def build_mesh(uv):
    m = geom.Mesh()
    fur = uv["fur"]

    def body_skin(p):
        t = smooth(-0.10, 0.10, p[2])
        return blend(J["root"], J["spine"], t)

    # Body: a tube from the rump to the chest.
    m.add(geom.tube([(0, 0.27, -0.23), (0, 0.275, -0.14), (0, 0.28, 0.0), (0, 0.29, 0.12), (0, 0.3, 0.19)],
                    [0.10, 0.12, 0.115, 0.12, 0.10], segments=12), fur, body_skin)

    def neck_skin(p):
        return blend(J["neck"], J["head"], smooth(0.36, 0.42, p[1]))
    m.add(geom.tube([(0, 0.31, 0.17), (0, 0.36, 0.23), (0, 0.41, 0.27)], [0.075, 0.07, 0.07], segments=10),
          fur, neck_skin)
    head = J["head"]
    m.add(geom.ellipsoid((0, 0.44, 0.30), (0.105, 0.092, 0.095), segments=14, rings=9), fur, head)
    m.add(geom.ellipsoid((0, 0.405, 0.375), (0.058, 0.042, 0.04), segments=10, rings=6), uv["light"], head)
    m.add(geom.ellipsoid((0, 0.43, 0.412), (0.016, 0.011, 0.01), segments=6, rings=4), uv["nose"], head)
    for side in (1, -1):
        x = 0.045 * side
        m.add(geom.ellipsoid((x, 0.455, 0.372), (0.024, 0.026, 0.014), segments=8, rings=5), uv["eye"], head)
        m.add(geom.ellipsoid((x, 0.455, 0.384), (0.008, 0.021, 0.006), segments=6, rings=4), uv["pupil"], head)
        # Ears: flattened cones leaning out, the inner face pink.
        ear = J["ear_l" if side > 0 else "ear_r"]
        frame = geom.compose(geom.rot_z(-22 * side), geom.rot_x(-8))
        cone = geom.lathe([(1.0, 0.0), (1.0, 0.0), (0.0, 1.0)], 8)
        m.add(cone.placed((0.055 * side, 0.48, 0.29), (0.045, 0.085, 0.022), frame), fur, ear)
        m.add(cone.placed((0.055 * side, 0.482, 0.302), (0.03, 0.062, 0.01), frame), uv["inner_ear"], ear)
        # Legs: upper joint above the knee, paw joint below, blended at the joint.
        for front in (True, False):
            key = ("front_" if front else "back_") + ("l" if side > 0 else "r")
            upper, lower = J["leg_" + key], J["paw_" + key]
            parent = J["spine"] if front else J["root"]
            z = 0.14 if front else -0.15
            knee_z = 0.15 if front else -0.19
            foot_z = 0.16 if front else -0.15
            top_r = 0.045 if front else 0.06
            knee_y = 0.12

            def leg_skin(p, upper=upper, lower=lower, parent=parent):
                w_low = smooth(knee_y + 0.03, knee_y - 0.03, p[1])
                w_par = smooth(0.22, 0.28, p[1]) * 0.6
                up = (1.0 - w_low) * (1.0 - w_par)
                return [(lower, w_low), (upper, up), (parent, (1.0 - w_low) * w_par)]
            xs = 0.07 * side
            m.add(geom.tube([(xs, 0.27, z), (xs, 0.2, (z + knee_z) / 2), (xs, knee_y, knee_z), (xs, 0.035, foot_z)],
                            [top_r, 0.036, 0.03, 0.027], segments=8), fur, leg_skin)
            m.add(geom.ellipsoid((xs, 0.024, foot_z + 0.015), (0.032, 0.024, 0.042), segments=8, rings=5),
                  uv["light"], lower)

    def tail_skin(p):
        z, y = p[2], p[1]
        if y < 0.38:
            return blend(J["tail_1"], J["tail_2"], smooth(0.33, 0.38, y))
        return blend(J["tail_2"], J["tail_3"], smooth(0.47, 0.53, y))
    m.add(geom.tube([(0, 0.30, -0.22), (0, 0.33, -0.32), (0, 0.40, -0.39), (0, 0.48, -0.43), (0, 0.57, -0.42),
                     (0, 0.63, -0.37)], [0.032, 0.03, 0.028, 0.026, 0.024, 0.02], segments=8), fur, tail_skin)
    return m


def wave(t, length, cycles=1.0, phase=0.0):
    return math.sin(2 * math.pi * (cycles * t / length + phase))


def legs(swing_fl, swing_fr, swing_bl, swing_br, bend=(0, 0, 0, 0)):
    keys = ("front_l", "front_r", "back_l", "back_r")
    pose = {}
    for k, s, b in zip(keys, (swing_fl, swing_fr, swing_bl, swing_br), bend):
        pose["leg_" + k] = (s, 0.0, 0.0)
        pose["paw_" + k] = (b, 0.0, 0.0)
    return pose


def idle(t):
    L = 1.0
    pose = {"tail_1": (0, 12 * wave(t, L), 0), "tail_2": (-8, 10 * wave(t, L, 1, 0.15), 0),
            "tail_3": (-10, 8 * wave(t, L, 1, 0.3), 0),
            "head": (0, 6 * wave(t, L), 0), "ear_l": (0, 0, 6 * max(0.0, wave(t, L, 2))),
            "spine": (1.5 * wave(t, L), 0, 0)}
    return pose, (0, 0.004 * wave(t, L), 0)


def walk(t):
    L = 1.0
    s = wave(t, L)
    c = wave(t, L, 1, 0.25)
    pose = legs(-24 * s, 24 * s, 24 * s, -24 * s,
                (18 * max(0, c), 18 * max(0, -c), -18 * max(0, -c), -18 * max(0, c)))
    pose.update({"tail_1": (10, 10 * s, 0), "tail_2": (-5, 8 * c, 0), "head": (4 * wave(t, L, 2), 0, 0),
                 "spine": (0, 0, 2 * s)})
    return pose, (0, 0.008 * wave(t, L, 2, 0.25), 0)


def run(t):
    L = 0.8
    s = wave(t, L, 2)
    c = wave(t, L, 2, 0.25)
    pose = legs(-42 * s, -36 * s, 42 * s, 36 * s, (25 * max(0, c), 25 * max(0, c), -25 * max(0, -c), -25 * max(0, -c)))
    pose.update({"spine": (-10 * s, 0, 0), "neck": (8 * s, 0, 0), "tail_1": (35, 0, 0), "tail_2": (20 + 10 * c, 0, 0),
                 "tail_3": (15, 0, 0), "ear_l": (20, 0, 0), "ear_r": (20, 0, 0)})
    return pose, (0, 0.03 * abs(s), 0)


def jump(t):
    crouch = smooth(0.0, 0.12, t) * (1 - smooth(0.12, 0.2, t))
    stretch = smooth(0.12, 0.22, t) * (1 - smooth(0.34, 0.5, t))
    pose = legs(-10 * crouch - 55 * stretch, -10 * crouch - 55 * stretch, 20 * crouch + 55 * stretch,
                20 * crouch + 55 * stretch, (40 * crouch, 40 * crouch, -50 * crouch, -50 * crouch))
    pose.update({"root": (-15 * stretch, 0, 0), "neck": (-10 * stretch, 0, 0), "tail_1": (50 * stretch, 0, 0),
                 "ear_l": (25 * stretch, 0, 0), "ear_r": (25 * stretch, 0, 0)})
    return pose, (0, -0.06 * crouch + 0.04 * stretch, 0)


def bite(t):
    lunge = smooth(0.0, 0.15, t) * (1 - smooth(0.2, 0.4, t))
    pose = legs(-20 * lunge, -20 * lunge, 15 * lunge, 15 * lunge)
    pose.update({"neck": (28 * lunge, 0, 0), "head": (-10 * lunge, 0, 0), "spine": (8 * lunge, 0, 0),
                 "ear_l": (30 * lunge, 0, -20 * lunge), "ear_r": (30 * lunge, 0, 20 * lunge),
                 "tail_1": (-10 * lunge, 0, 0)})
    return pose, (0, -0.02 * lunge, 0.07 * lunge)


def special(t):
    # Rears up and swipes with the left paw twice.
    rear = smooth(0.0, 0.2, t) * (1 - smooth(0.6, 0.8, t))
    swipe = math.sin(2 * math.pi * 2 * smooth(0.15, 0.65, t))
    pose = legs(-90 * rear + 30 * swipe * rear, -40 * rear, 30 * rear, 30 * rear, (-20 * rear, 50 * rear, 0, 0))
    pose.update({"root": (-32 * rear, 0, 0), "neck": (25 * rear, 0, 0), "head": (10 * rear, 10 * swipe * rear, 0),
                 "tail_1": (40 * rear, 15 * swipe * rear, 0), "ear_l": (35 * rear, 0, 0), "ear_r": (35 * rear, 0, 0)})
    return pose, (0, 0.05 * rear, -0.03 * rear)


def die(t):
    fall = smooth(0.0, 0.55, t)
    limp = smooth(0.4, 1.0, t)
    pose = legs(-20 * fall, -30 * fall, 20 * fall, 30 * fall, (10 * limp, 5 * limp, -10 * limp, -5 * limp))
    pose.update({"root": (0, 0, 88 * fall), "neck": (20 * limp, 0, -10 * limp), "head": (10 * limp, 0, 0),
                 "tail_1": (60 * limp, 0, 0), "tail_2": (30 * limp, 0, 0), "ear_l": (30 * limp, 0, 0),
                 "ear_r": (30 * limp, 0, 0)})
    return pose, (0.0, -0.135 * fall, 0)


def eat(t, L=1.2):
    down = smooth(0.0, 0.2, t) * (1 - smooth(L - 0.2, L, t))
    chew = math.sin(2 * math.pi * 4 * t / L) * down
    pose = legs(-12 * down, -12 * down, 10 * down, 10 * down, (20 * down, 20 * down, 0, 0))
    pose.update({"spine": (14 * down, 0, 0), "neck": (52 * down, 0, 0), "head": (8 * down + 6 * chew, 0, 0),
                 "tail_1": (-10 * down, 12 * chew, 0)})
    return pose, (0, -0.03 * down, 0)


def drink(t):
    return eat(t, 1.0)


def sniff(t):
    L = 0.8
    down = smooth(0.0, 0.2, t) * (1 - smooth(L - 0.2, L, t))
    nod = math.sin(2 * math.pi * 5 * t / L) * down
    pose = {"neck": (30 * down, 15 * down, 0), "head": (5 * nod, 0, 0), "ear_l": (-10 * down, 0, 0),
            "ear_r": (-10 * down, 0, 0), "tail_1": (10 * down, 10 * nod, 0)}
    return pose, (0, -0.01 * down, 0)


def sleep(t):
    L = 2.0
    breathe = wave(t, L)
    pose = legs(-80, -80, 80, 80, (70, 70, -70, -70))
    pose.update({"root": (0, 0, 0), "spine": (6, 0, 0), "neck": (35, 25, 0), "head": (15, 10, 10),
                 "tail_1": (-40, 50, 0), "tail_2": (-10, 50, 0), "tail_3": (0, 30, 0),
                 "ear_l": (20, 0, 0), "ear_r": (20, 0, 0)})
    return pose, (0, -0.17 + 0.004 * breathe, 0)


def profile(t):
    # Sits up proudly and turns its head to show its profile.
    sit = smooth(0.0, 0.4, t)
    turn = smooth(0.5, 0.9, t) * (1 - smooth(1.3, 1.5, t))
    pose = legs(12 * sit, 12 * sit, 80 * sit, 80 * sit, (-8 * sit, -8 * sit, -80 * sit, -80 * sit))
    pose.update({"root": (-38 * sit, 0, 0), "neck": (15 * sit, 0, 0), "head": (10 * sit, 60 * turn, 0),
                 "tail_1": (80 * sit, 20 * sit, 0), "tail_2": (30 * sit, 40 * sit, 0)})
    return pose, (0, -0.04 * sit, -0.02 * sit)


CLIPS = [
    Clip("cat_idle", 1.0, True, idle),
    Clip("cat_walk", 1.0, True, walk),
    Clip("cat_run", 0.8, True, run),
    Clip("cat_jump", 0.5, False, jump),
    Clip("cat_bite", 0.4, False, bite),
    Clip("cat_special", 0.8, False, special),
    Clip("cat_die", 1.0, False, die),
    Clip("cat_eat", 1.2, False, eat),
    Clip("cat_drink", 1.0, False, drink),
    Clip("cat_sniff", 0.8, False, sniff),
    Clip("cat_sleep", 2.0, True, sleep),
    Clip("cat_profile", 1.5, False, profile),
]
