"""The creatures of the meadow: four-legged (wolf, rat, rabbit), birds (hen,
chick) and the spider, each rigged with the idle, run and attack clips its
logic plays, and each with its remains."""

import math

import geom
import shared_shapes
from atlas import Atlas, mix
from noise import fbm
from rig import Clip, Skeleton, blend, smooth


def wave(t, length, cycles=1.0, phase=0.0):
    return math.sin(2 * math.pi * (cycles * t / length + phase))


def fur_pattern(base, dark, seed, streak=8.0):
    def fn(x, y):
        n = fbm(x * 4, y * streak, seed, 3)
        return mix(base, dark, smooth(0.35, 0.75, n))
    return fn


# --- four legs -------------------------------------------------------------

class Quad:
    """Key sizes in metres of a four-legged creature facing +Z."""

    def __init__(self, **kw):
        self.__dict__.update(kw)


def quad_skeleton(q):
    hip_y, sh_y = q.hip, q.shoulder
    return Skeleton([
        ("root", None, (0.0, hip_y, -q.length * 0.3)),
        ("spine", "root", (0.0, sh_y, q.length * 0.3)),
        ("neck", "spine", (0.0, sh_y + q.neck_up * 0.4, q.length * 0.45)),
        ("head", "neck", q.head),
        ("ear_l", "head", (q.ear_x, q.head[1] + q.head_r[1] * 0.8, q.head[2] - 0.01)),
        ("ear_r", "head", (-q.ear_x, q.head[1] + q.head_r[1] * 0.8, q.head[2] - 0.01)),
        ("leg_front_l", "spine", (q.leg_x, sh_y - q.body_r * 0.3, q.length * 0.32)),
        ("leg_front_r", "spine", (-q.leg_x, sh_y - q.body_r * 0.3, q.length * 0.32)),
        ("leg_back_l", "root", (q.leg_x, hip_y - q.body_r * 0.3, -q.length * 0.32)),
        ("leg_back_r", "root", (-q.leg_x, hip_y - q.body_r * 0.3, -q.length * 0.32)),
        ("tail_1", "root", q.tail[0]),
        ("tail_2", "tail_1", q.tail[len(q.tail) // 2]),
    ])


def quad_mesh(q, sk, uv):
    m = geom.Mesh()
    fur = uv["fur"]
    half = q.length / 2

    def body_skin(p):
        return blend(sk["root"], sk["spine"], smooth(-half * 0.3, half * 0.3, p[2]))
    body = [(0.0, q.hip + 0.01, -half), (0.0, q.hip, -half * 0.5), (0.0, (q.hip + q.shoulder) / 2, 0.0),
            (0.0, q.shoulder, half * 0.55), (0.0, q.shoulder + 0.01, half * 0.85)]
    m.add(geom.tube(body, [q.body_r * r for r in q.body_shape], segments=12), fur, body_skin)
    neck_base = (0.0, q.shoulder, half * 0.7)

    def neck_skin(p):
        return blend(sk["neck"], sk["head"], smooth(0.3, 0.8, (p[2] - neck_base[2]) / max(1e-6, q.head[2] - neck_base[2])))
    m.add(geom.tube([neck_base, geom.lerp(neck_base, q.head, 0.5), q.head],
                    [q.body_r * 0.7, q.head_r[0] * 0.8, q.head_r[0] * 0.8], segments=10), fur, neck_skin)
    head = sk["head"]
    m.add(geom.ellipsoid(q.head, q.head_r, segments=12, rings=8), fur, head)
    snout_c = geom.add(q.head, (0.0, -q.head_r[1] * 0.25, q.head_r[2] * 0.6 + q.snout[2] * 0.5))
    m.add(geom.ellipsoid(snout_c, q.snout, segments=10, rings=6), uv.get("muzzle", fur), head)
    m.add(geom.ellipsoid(geom.add(snout_c, (0.0, q.snout[1] * 0.5, q.snout[2] * 0.9)),
                         (q.snout[0] * 0.35, q.snout[1] * 0.3, q.snout[2] * 0.2), segments=6, rings=4), uv["nose"], head)
    shared_shapes.eyes(m, uv, head, q.head_r[0] * 0.55, q.head[1] + q.head_r[1] * 0.25, q.head[2] + q.head_r[2] * 0.72,
               q.eye_r)
    for side in (1, -1):
        ear = sk["ear_l" if side > 0 else "ear_r"]
        ex = q.ear_x * side
        base = (ex, q.head[1] + q.head_r[1] * 0.7, q.head[2] - 0.01)
        frame = geom.compose(geom.rot_z(-q.ear_tilt * side), geom.rot_x(-q.ear_back))
        if q.ear_kind == "cone":
            cone = geom.lathe([(1.0, 0.0), (1.0, 0.0), (0.0, 1.0)], 8)
            m.add(cone.placed(base, (q.ear_size[0], q.ear_size[1], q.ear_size[2]), frame), fur, ear)
            m.add(cone.placed(geom.add(base, (0, 0.003, 0.008)), (q.ear_size[0] * 0.6, q.ear_size[1] * 0.75,
                                                                  q.ear_size[2] * 0.4), frame), uv["inner_ear"], ear)
        else:
            m.add(geom.ellipsoid(geom.add(base, apply_y(frame, q.ear_size[1] * 0.8)), q.ear_size, frame, 8, 6), fur, ear)
            m.add(geom.ellipsoid(geom.add(base, geom.add(apply_y(frame, q.ear_size[1] * 0.8), (0, 0, q.ear_size[2] * 0.5))),
                                 (q.ear_size[0] * 0.6, q.ear_size[1] * 0.8, q.ear_size[2] * 0.5), frame, 8, 5),
                  uv["inner_ear"], ear)
        for front in (True, False):
            name = "leg_" + ("front_" if front else "back_") + ("l" if side > 0 else "r")
            j = sk[name]
            parent = sk["spine"] if front else sk["root"]
            top = sk.rest[j]
            z = top[2] + (q.leg_forward if front else -q.leg_forward)
            r_top = q.leg_r * (1.0 if front else q.thigh)
            thigh = 1.0 if front else q.thigh

            def leg_skin(p, j=j, parent=parent, top_y=top[1]):
                w = smooth(top_y - 0.4 * (top_y), top_y, p[1]) * 0.5
                return [(j, 1.0 - w), (parent, w)]
            shared_shapes.leg(m, fur, (q.leg_x * side, top[1] + q.body_r * 0.2, top[2]), (q.leg_x * side, q.leg_r * 0.9, z),
                      r_top * thigh, q.leg_r * 0.8, leg_skin, (q.leg_r * 1.1, q.leg_r * 0.8, q.leg_r * 1.5),
                      uv.get("paw", fur))

    def tail_skin(p):
        d0 = geom.length(geom.sub(p, q.tail[0]))
        return blend(sk["tail_1"], sk["tail_2"], smooth(q.tail_len * 0.3, q.tail_len * 0.6, d0))
    m.add(geom.tube(q.tail, q.tail_r, segments=8), uv.get("tail", fur), tail_skin)
    if getattr(q, "collar", False):
        ring = geom.lerp(neck_base, q.head, 0.3)
        frame = geom.frame_from_y(geom.sub(q.head, neck_base))
        m.add(geom.lathe([(1.0, -1.0), (1.0, -1.0), (1.05, 0.0), (1.0, 1.0), (1.0, 1.0)], 12).placed(
            ring, (q.body_r * 0.78, 0.025, q.body_r * 0.78), frame), uv["collar"], sk["neck"])
    return m


def apply_y(frame, d):
    return geom.apply(frame, (0.0, d, 0.0))


def quad_clips(names, q, lengths, hop=False):
    idle_l, run_l, attack_l = lengths

    def idle(t):
        pose = {"head": (3 * wave(t, idle_l, 1, 0.2), 12 * wave(t, idle_l), 0), "tail_1": (0, 15 * wave(t, idle_l), 0),
                "tail_2": (0, 12 * wave(t, idle_l, 1, 0.2), 0), "ear_l": (8 * max(0.0, wave(t, idle_l, 2)), 0, 0),
                "spine": (1.5 * wave(t, idle_l, 2), 0, 0)}
        return pose, (0, q.hip * 0.01 * wave(t, idle_l, 2), 0)

    def run(t):
        s = wave(t, run_l, 2 if run_l > 0.5 else 1)
        c = wave(t, run_l, 2 if run_l > 0.5 else 1, 0.25)
        if hop:
            back = 45 * s
            pose = {"leg_back_l": (back, 0, 0), "leg_back_r": (back, 0, 0), "leg_front_l": (-30 * s, 0, 0),
                    "leg_front_r": (-30 * s, 0, 0), "spine": (-8 * s, 0, 0), "ear_l": (25, 0, 0), "ear_r": (25, 0, 0),
                    "head": (-5 * s, 0, 0)}
            return pose, (0, q.hip * 0.45 * max(0.0, c), 0)
        pose = {"leg_front_l": (-40 * s, 0, 0), "leg_front_r": (-32 * s, 0, 0), "leg_back_l": (40 * s, 0, 0),
                "leg_back_r": (32 * s, 0, 0), "spine": (-8 * s, 0, 0), "neck": (6 * s, 0, 0),
                "tail_1": (25, 10 * c, 0), "tail_2": (10, 10 * c, 0), "ear_l": (20, 0, 0), "ear_r": (20, 0, 0)}
        return pose, (0, q.hip * 0.08 * abs(s), 0)

    def attack(t):
        lunge = smooth(0.0, attack_l * 0.35, t) * (1 - smooth(attack_l * 0.5, attack_l, t))
        snap = math.sin(math.pi * smooth(attack_l * 0.2, attack_l * 0.6, t))
        pose = {"neck": (25 * lunge, 0, 0), "head": (-20 * snap, 0, 0), "spine": (6 * lunge, 0, 0),
                "leg_front_l": (-25 * lunge, 0, 0), "leg_front_r": (-25 * lunge, 0, 0), "leg_back_l": (20 * lunge, 0, 0),
                "leg_back_r": (20 * lunge, 0, 0), "ear_l": (35 * lunge, 0, 0), "ear_r": (35 * lunge, 0, 0),
                "tail_1": (-20 * lunge, 0, 0)}
        return pose, (0, -q.hip * 0.1 * lunge, q.length * 0.15 * lunge)

    return [Clip(n, length, loop, fn) for n, length, loop, fn in
            zip(names, lengths, (True, True, False), (idle, run, attack)) if n]


WOLF = Quad(length=0.62, hip=0.46, shoulder=0.5, body_r=0.16, body_shape=(0.7, 0.85, 0.9, 1.1, 1.0),
            neck_up=0.12, head=(0.0, 0.63, 0.5), head_r=(0.115, 0.1, 0.12), snout=(0.055, 0.05, 0.13),
            eye_r=0.022, ear_x=0.065, ear_kind="cone", ear_size=(0.055, 0.14, 0.03), ear_tilt=14, ear_back=5,
            leg_x=0.085, leg_r=0.055, leg_forward=0.02, thigh=1.35,
            tail=[(0.0, 0.5, -0.33), (0.0, 0.44, -0.5), (0.0, 0.34, -0.64), (0.0, 0.26, -0.7)],
            tail_r=[0.05, 0.075, 0.07, 0.03], tail_len=0.45)
RAT = Quad(length=0.2, hip=0.09, shoulder=0.08, body_r=0.06, body_shape=(0.8, 1.05, 1.0, 0.85, 0.7),
           neck_up=0.02, head=(0.0, 0.1, 0.15), head_r=(0.04, 0.035, 0.05), snout=(0.022, 0.02, 0.04),
           eye_r=0.01, ear_x=0.03, ear_kind="round", ear_size=(0.022, 0.022, 0.006), ear_tilt=30, ear_back=10,
           leg_x=0.04, leg_r=0.014, leg_forward=0.01, thigh=1.5,
           tail=[(0.0, 0.08, -0.11), (0.0, 0.05, -0.2), (0.0, 0.03, -0.28), (0.03, 0.02, -0.34)],
           tail_r=[0.012, 0.009, 0.006, 0.004], tail_len=0.24)
RABBIT = Quad(length=0.24, hip=0.19, shoulder=0.15, body_r=0.11, body_shape=(0.9, 1.15, 1.0, 0.8, 0.7),
              neck_up=0.06, head=(0.0, 0.26, 0.17), head_r=(0.07, 0.065, 0.07), snout=(0.04, 0.035, 0.03),
              eye_r=0.016, ear_x=0.025, ear_kind="round", ear_size=(0.022, 0.09, 0.012), ear_tilt=8, ear_back=15,
              leg_x=0.06, leg_r=0.022, leg_forward=0.01, thigh=2.0,
              tail=[(0.0, 0.2, -0.15), (0.0, 0.21, -0.17)], tail_r=[0.04, 0.04], tail_len=0.03)

FOX = Quad(length=0.46, hip=0.3, shoulder=0.32, body_r=0.1, body_shape=(0.7, 0.9, 0.9, 1.0, 0.9),
           neck_up=0.08, head=(0.0, 0.42, 0.36), head_r=(0.085, 0.075, 0.085), snout=(0.04, 0.035, 0.1),
           eye_r=0.016, ear_x=0.05, ear_kind="cone", ear_size=(0.045, 0.12, 0.022), ear_tilt=12, ear_back=3,
           leg_x=0.06, leg_r=0.032, leg_forward=0.01, thigh=1.3, tail_tip=True,
           tail=[(0.0, 0.32, -0.24), (0.0, 0.27, -0.38), (0.0, 0.22, -0.5), (0.0, 0.2, -0.58)],
           tail_r=[0.04, 0.07, 0.07, 0.03], tail_len=0.36)
DOG = Quad(length=0.7, hip=0.5, shoulder=0.55, body_r=0.17, body_shape=(0.75, 0.9, 0.95, 1.1, 1.0),
           neck_up=0.12, head=(0.0, 0.72, 0.55), head_r=(0.13, 0.12, 0.13), snout=(0.075, 0.07, 0.11),
           eye_r=0.024, ear_x=0.11, ear_kind="round", ear_size=(0.03, 0.1, 0.05), ear_tilt=150, ear_back=0,
           leg_x=0.1, leg_r=0.06, leg_forward=0.02, thigh=1.3, collar=True,
           tail=[(0.0, 0.55, -0.37), (0.0, 0.68, -0.47), (0.0, 0.78, -0.5)], tail_r=[0.04, 0.035, 0.02],
           tail_len=0.25)
MOUSE = Quad(length=0.14, hip=0.065, shoulder=0.06, body_r=0.045, body_shape=(0.8, 1.05, 1.0, 0.85, 0.7),
             neck_up=0.015, head=(0.0, 0.075, 0.11), head_r=(0.032, 0.028, 0.038), snout=(0.016, 0.015, 0.03),
             eye_r=0.009, ear_x=0.026, ear_kind="round", ear_size=(0.024, 0.024, 0.005), ear_tilt=35, ear_back=10,
             leg_x=0.03, leg_r=0.01, leg_forward=0.005, thigh=1.5,
             tail=[(0.0, 0.06, -0.08), (0.0, 0.03, -0.14), (0.0, 0.02, -0.2), (0.02, 0.015, -0.24)],
             tail_r=[0.008, 0.006, 0.004, 0.003], tail_len=0.17)


def quad_model(kind, q, coat, names, lengths, hop=False):
    base, dark, light, eye = coat
    atlas = Atlas(kind)
    uv = {"fur": atlas.pattern("fur", 40, fur_pattern(base, dark, len(kind) * 13))}
    uv["muzzle"] = atlas.flat("muzzle", light)
    uv["paw"] = atlas.flat("paw", mix(base, dark, 0.5))
    uv["eye"] = atlas.flat("eye", eye)
    uv["pupil"] = atlas.flat("pupil", (0.03, 0.03, 0.03), 0.0)
    uv["nose"] = atlas.flat("nose", (0.1, 0.08, 0.08) if kind == "wolf" else (0.9, 0.55, 0.6))
    uv["inner_ear"] = atlas.flat("inner_ear", (0.9, 0.62, 0.65) if kind != "wolf" else mix(base, (0.9, 0.8, 0.75), 0.5))
    if kind in ("rat", "mouse"):
        uv["tail"] = atlas.flat("tail", (0.85, 0.62, 0.6))
    if kind == "rabbit":
        uv["tail"] = atlas.flat("tail", (1.0, 1.0, 1.0))
    uv.update(shared_shapes.remains_cells(atlas))
    if getattr(q, "collar", False):
        uv["collar"] = atlas.flat("collar", (0.85, 0.12, 0.1))
    if getattr(q, "tail_tip", False):
        uv["tail"] = atlas.pattern("tail", 8, lambda x, y: light if y > 0.7 else base)
    sk = quad_skeleton(q)
    mesh = quad_mesh(q, sk, uv)
    return atlas, uv, sk, mesh, quad_clips(names, q, lengths, hop)


# --- birds ------------------------------------------------------------------

class Bird:
    def __init__(self, **kw):
        self.__dict__.update(kw)


def bird_skeleton(b):
    return Skeleton([
        ("root", None, (0.0, b.body_c[1], 0.0)),
        ("neck", "root", (0.0, b.body_c[1] + b.body_r[1] * 0.6, b.body_r[2] * 0.5)),
        ("head", "neck", b.head),
        ("wing_l", "root", (b.body_r[0] * 0.8, b.body_c[1] + b.body_r[1] * 0.3, b.body_r[2] * 0.2)),
        ("wing_r", "root", (-b.body_r[0] * 0.8, b.body_c[1] + b.body_r[1] * 0.3, b.body_r[2] * 0.2)),
        ("leg_l", "root", (b.leg_x, b.leg_top, 0.0)),
        ("leg_r", "root", (-b.leg_x, b.leg_top, 0.0)),
        ("tail", "root", (0.0, b.body_c[1] + b.body_r[1] * 0.3, -b.body_r[2] * 0.8)),
    ])


def bird_mesh(b, sk, uv):
    m = geom.Mesh()
    fur = uv["fur"]
    m.add(geom.ellipsoid(b.body_c, b.body_r, segments=14, rings=9), fur, sk["root"])
    neck_base = (0.0, b.body_c[1] + b.body_r[1] * 0.5, b.body_r[2] * 0.45)
    if b.neck:
        m.add(geom.tube([neck_base, b.head], [b.head_r[0] * 0.9, b.head_r[0] * 0.8], segments=10), fur,
              lambda p: blend(sk["neck"], sk["head"], smooth(neck_base[1], b.head[1], p[1])))
    head = sk["head"]
    m.add(geom.ellipsoid(b.head, b.head_r, segments=12, rings=8), fur, head)
    beak = geom.lathe([(1.0, 0.0), (1.0, 0.0), (0.0, 1.0)], 8)
    m.add(beak.placed(geom.add(b.head, (0.0, -b.head_r[1] * 0.1, b.head_r[2] * 0.8)), b.beak, geom.rot_x(90)),
          uv["beak"], head)
    shared_shapes.eyes(m, uv, head, b.head_r[0] * 0.75, b.head[1] + b.head_r[1] * 0.2, b.head[2] + b.head_r[2] * 0.45,
               b.eye_r, pupil=False)
    if b.comb:
        for k, dz in enumerate((-0.03, 0.0, 0.03)):
            m.add(geom.ellipsoid(geom.add(b.head, (0.0, b.head_r[1] * 0.95, dz + 0.01)), (0.012, 0.035 - 0.006 * abs(k - 1),
                                                                                      0.022), segments=6, rings=4),
                  uv["comb"], head)
        m.add(geom.ellipsoid(geom.add(b.head, (0.0, -b.head_r[1] * 0.75, b.head_r[2] * 0.6)), (0.015, 0.03, 0.015),
                             segments=6, rings=4), uv["comb"], head)
    for side in (1, -1):
        wing = sk["wing_l" if side > 0 else "wing_r"]
        m.add(geom.ellipsoid((b.body_r[0] * 0.85 * side, b.body_c[1] + b.body_r[1] * 0.1, -b.body_r[2] * 0.1),
                             (b.body_r[0] * 0.25, b.body_r[1] * 0.6, b.body_r[2] * 0.75), geom.rot_x(-12), 10, 6),
              uv.get("wing", fur), wing)
        leg = sk["leg_l" if side > 0 else "leg_r"]
        x = b.leg_x * side
        m.add(geom.tube([(x, b.leg_top, 0.0), (x, b.leg_top * 0.5, 0.005), (x, b.leg_r, 0.01)],
                        [b.leg_r, b.leg_r * 0.9, b.leg_r * 0.8], segments=6), uv["beak"], leg)
        for yaw in (-30, 0, 30):
            d = geom.apply(geom.rot_y(yaw), (0.0, 0.0, b.toe))
            m.add(geom.tube([(x, b.leg_r * 0.8, 0.01), geom.add((x, b.leg_r * 0.6, 0.01), d)],
                            [b.leg_r * 0.8, b.leg_r * 0.6], segments=5, rings_cap=1), uv["beak"], leg)
    # Tail feathers fanning up behind.
    for k, yaw in enumerate((-20, 0, 20)):
        frame = geom.compose(geom.rot_y(yaw), geom.rot_x(-b.tail_up))
        c = geom.add((0.0, b.body_c[1] + b.body_r[1] * 0.25, -b.body_r[2] * 0.8), geom.apply(frame, (0, 0, -b.tail_len * 0.5)))
        m.add(geom.ellipsoid(c, (b.tail_len * 0.2, b.tail_len * 0.08, b.tail_len * 0.55), frame, 8, 5),
              uv.get("tail", fur), sk["tail"])
    return m


def bird_clips(names, b, lengths):
    idle_l, run_l, attack_l = lengths

    def idle(t):
        peck = smooth(0.55, 0.7, t / idle_l) * (1 - smooth(0.75, 0.95, t / idle_l))
        pose = {"neck": (40 * peck, 0, 0), "head": (10 * peck, 15 * wave(t, idle_l), 0), "tail": (8 * wave(t, idle_l, 2), 0, 0),
                "wing_l": (0, 0, 3 * wave(t, idle_l, 2)), "wing_r": (0, 0, -3 * wave(t, idle_l, 2))}
        return pose, (0, 0, 0)

    def run(t):
        s = wave(t, run_l, 2)
        flap = wave(t, run_l, 4)
        pose = {"leg_l": (-35 * s, 0, 0), "leg_r": (35 * s, 0, 0), "wing_l": (0, 0, -35 - 25 * flap),
                "wing_r": (0, 0, 35 + 25 * flap), "neck": (-10 + 10 * s, 0, 0), "root": (12, 0, 4 * s),
                "tail": (-10, 0, 0)}
        return pose, (0, b.leg_top * 0.15 * abs(s), 0)

    def attack(t):
        peck = math.sin(math.pi * smooth(0.0, attack_l * 0.8, t))
        pose = {"neck": (55 * peck, 0, 0), "head": (15 * peck, 0, 0), "root": (18 * peck, 0, 0),
                "wing_l": (0, 0, -40 * peck), "wing_r": (0, 0, 40 * peck), "tail": (-25 * peck, 0, 0)}
        return pose, (0, 0, b.body_r[2] * 0.3 * peck)

    return [Clip(n, length, loop, fn) for n, length, loop, fn in
            zip(names, lengths, (True, True, False), (idle, run, attack)) if n]


HEN = Bird(body_c=(0.0, 0.27, -0.02), body_r=(0.14, 0.13, 0.19), head=(0.0, 0.47, 0.13), head_r=(0.07, 0.075, 0.075),
           neck=True, beak=(0.022, 0.05, 0.016), eye_r=0.012, comb=True, leg_x=0.06, leg_top=0.17, leg_r=0.012,
           toe=0.045, tail_up=50, tail_len=0.17)
CHICK = Bird(body_c=(0.0, 0.085, 0.0), body_r=(0.065, 0.062, 0.07), head=(0.0, 0.16, 0.04), head_r=(0.05, 0.05, 0.05),
             neck=False, beak=(0.014, 0.025, 0.01), eye_r=0.009, comb=False, leg_x=0.025, leg_top=0.04, leg_r=0.006,
             toe=0.02, tail_up=40, tail_len=0.04)

GOOSE = Bird(body_c=(0.0, 0.3, -0.04), body_r=(0.16, 0.14, 0.25), head=(0.0, 0.64, 0.22), head_r=(0.06, 0.06, 0.07),
             neck=True, beak=(0.025, 0.08, 0.018), eye_r=0.011, comb=False, leg_x=0.07, leg_top=0.18, leg_r=0.016,
             toe=0.05, tail_up=25, tail_len=0.12)


def bird_model(kind, b, plumage, names, lengths):
    base, dark, beak = plumage
    atlas = Atlas(kind)
    uv = {"fur": atlas.pattern("feathers", 40, fur_pattern(base, dark, len(kind) * 7, 14.0))}
    uv["beak"] = atlas.flat("beak", beak)
    uv["eye"] = atlas.flat("eye", (0.05, 0.04, 0.03), 0.0)
    uv["comb"] = atlas.flat("comb", (0.85, 0.1, 0.1))
    uv["wing"] = atlas.flat("wing", mix(base, dark, 0.6))
    uv["tail"] = atlas.flat("tail", (0.25, 0.2, 0.18) if kind == "hen" else mix(base, dark, 0.6))
    if kind == "goose":
        uv["wing"] = atlas.flat("wing", (0.82, 0.82, 0.8))
    uv.update(shared_shapes.remains_cells(atlas))
    sk = bird_skeleton(b)
    return atlas, uv, sk, bird_mesh(b, sk, uv), bird_clips(names, b, lengths)


# --- spider -----------------------------------------------------------------

SPIDER_LEGS = [(side, k) for side in (1, -1) for k in range(4)]


def spider_model(lengths):
    atlas = Atlas("spider")

    def shell(x, y):
        n = fbm(x * 3, y * 6, 5, 2)
        mark = abs(x - 0.5) < 0.12 + 0.05 * math.sin(y * 20) and 0.3 < y < 0.8
        return (0.78, 0.1, 0.08) if mark else mix((0.1, 0.08, 0.1), (0.22, 0.18, 0.2), n)
    uv = {"fur": atlas.pattern("shell", 40, shell)}
    uv["leg"] = atlas.flat("leg", (0.12, 0.1, 0.12))
    uv["eye"] = atlas.flat("eye", (0.95, 0.15, 0.1), 0.0)
    uv["fang"] = atlas.flat("fang", (0.85, 0.8, 0.7))
    uv.update(shared_shapes.remains_cells(atlas))
    joints = [("root", None, (0.0, 0.1, 0.0)), ("head", "root", (0.0, 0.1, 0.06))]
    hips = {}
    for side, k in SPIDER_LEGS:
        z = 0.07 - k * 0.045
        hips[(side, k)] = (0.045 * side, 0.1, z)
        joints.append(("leg_%d%s" % (k + 1, "l" if side > 0 else "r"), "root", hips[(side, k)]))
    sk = Skeleton(joints)
    m = geom.Mesh()
    m.add(geom.ellipsoid((0.0, 0.1, 0.05), (0.06, 0.045, 0.07), segments=12, rings=7), uv["leg"], sk["head"])
    m.add(geom.ellipsoid((0.0, 0.13, -0.1), (0.095, 0.08, 0.115), geom.rot_x(-15), 14, 9), uv["fur"], sk["root"])
    for side in (1, -1):
        for k in range(2):
            m.add(geom.ellipsoid((0.02 * side + 0.012 * side * k, 0.125 - 0.01 * k, 0.105 - 0.005 * k),
                                 (0.011, 0.011, 0.008), segments=6, rings=4), uv["eye"], sk["head"])
        m.add(geom.tube([(0.015 * side, 0.085, 0.11), (0.018 * side, 0.06, 0.125)], [0.008, 0.004], segments=5),
              uv["fang"], sk["head"])
    for side, k in SPIDER_LEGS:
        hip = hips[(side, k)]
        spread = (k - 1.5) * 0.6
        out = (side * math.cos(spread * 0.6), 0.0, math.sin(spread * 0.6) * (1 if k < 2 else 1.2))
        knee = geom.add(hip, geom.add(geom.mul(out, 0.12), (0.0, 0.09, 0.0)))
        foot = geom.add(hip, geom.add(geom.mul(out, 0.24), (0.0, -0.095, 0.0)))
        j = sk["leg_%d%s" % (k + 1, "l" if side > 0 else "r")]
        m.add(geom.tube([hip, knee, foot], [0.014, 0.012, 0.006], segments=6), uv["leg"], j)

    def legs_pose(lift, swing):
        pose = {}
        for side, k in SPIDER_LEGS:
            name = "leg_%d%s" % (k + 1, "l" if side > 0 else "r")
            pose[name] = (0.0, swing(side, k), -side * lift(side, k))
        return pose
    idle_l, run_l, attack_l = lengths

    def idle(t):
        pose = legs_pose(lambda s, k: 3 * wave(t, idle_l, 1, k * 0.25), lambda s, k: 3 * wave(t, idle_l, 1, k * 0.25 + 0.1))
        pose["root"] = (2 * wave(t, idle_l), 0, 0)
        return pose, (0, 0.004 * wave(t, idle_l, 2), 0)

    def run(t):
        def phase(s, k):
            return ((k % 2) + (0 if s > 0 else 1)) % 2 * 0.5
        pose = legs_pose(lambda s, k: 15 * max(0.0, wave(t, run_l, 2, phase(s, k))),
                         lambda s, k: 20 * wave(t, run_l, 2, phase(s, k) + 0.25) * s)
        return pose, (0, 0.006 * abs(wave(t, run_l, 4)), 0)

    def attack(t):
        rear = math.sin(math.pi * smooth(0.0, attack_l * 0.9, t))
        pose = legs_pose(lambda s, k: (45 if k == 0 else 10 if k == 1 else 0) * rear, lambda s, k: 0.0)
        pose["root"] = (-25 * rear, 0, 0)
        pose["head"] = (20 * rear, 0, 0)
        return pose, (0, 0.03 * rear, 0.03 * rear)

    clips = [Clip("spider_idle", idle_l, True, idle), Clip("spider_run", run_l, True, run),
             Clip("spider_bite", attack_l, False, attack)]
    return atlas, uv, sk, m, clips
