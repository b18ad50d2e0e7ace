"""Low-poly mesh building: lathed and swept shapes placed in a model's frame,
each vertex with a smooth normal, a texture coordinate and joint weights."""

import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def norm(a):
    n = length(a)
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return add(a, mul(sub(b, a), t))


def frame_from_y(axis):
    """An orthonormal frame whose Y is `axis`."""
    y = norm(axis)
    ref = (0.0, 0.0, 1.0) if abs(y[2]) < 0.9 else (1.0, 0.0, 0.0)
    x = norm(cross(y, ref))
    z = cross(x, y)
    return (x, y, z)


def rot_x(deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return ((1.0, 0.0, 0.0), (0.0, c, s), (0.0, -s, c))


def rot_y(deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return ((c, 0.0, -s), (0.0, 1.0, 0.0), (s, 0.0, c))


def rot_z(deg):
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return ((c, s, 0.0), (-s, c, 0.0), (0.0, 0.0, 1.0))


def compose(outer, inner):
    """The frame of `inner` expressed through `outer` (apply inner, then outer)."""
    return tuple(apply(outer, v) for v in inner)


IDENTITY = ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))


def apply(frame, v):
    x, y, z = frame
    return (x[0] * v[0] + y[0] * v[1] + z[0] * v[2],
            x[1] * v[0] + y[1] * v[1] + z[1] * v[2],
            x[2] * v[0] + y[2] * v[1] + z[2] * v[2])


class Part:
    """Vertices (position, normal, surface parameters s, t) and triangles."""

    def __init__(self):
        self.verts = []
        self.tris = []

    def placed(self, center=(0.0, 0.0, 0.0), scale=(1.0, 1.0, 1.0), frame=IDENTITY):
        out = Part()
        inv = (1.0 / scale[0], 1.0 / scale[1], 1.0 / scale[2])
        for p, n, st in self.verts:
            sp = (p[0] * scale[0], p[1] * scale[1], p[2] * scale[2])
            sn = (n[0] * inv[0], n[1] * inv[1], n[2] * inv[2])
            out.verts.append((add(center, apply(frame, sp)), norm(apply(frame, sn)), st))
        flip = scale[0] * scale[1] * scale[2] < 0
        out.tris = [(a, c, b) if flip else (a, b, c) for a, b, c in self.tris]
        return out


def lathe(profile, segments=12, arc=360.0):
    """Turns (radius, height) points about Y, bottom to top. A point given twice
    makes a hard edge. s runs around, t along the profile."""
    part = Part()
    count = len(profile)
    lengths = [0.0]
    for i in range(1, count):
        lengths.append(lengths[-1] + math.dist(profile[i - 1], profile[i]))
    total = lengths[-1] or 1.0

    def seg_normal(a, b):
        dr, dy = b[0] - a[0], b[1] - a[1]
        n = math.hypot(dr, dy)
        return None if n < 1e-9 else (dy / n, -dr / n)

    normals = []
    for i in range(count):
        before = seg_normal(profile[i - 1], profile[i]) if i > 0 else None
        after = seg_normal(profile[i], profile[i + 1]) if i + 1 < count else None
        if i + 1 < count and profile[i + 1] == profile[i]:
            after = None
        if i > 0 and profile[i - 1] == profile[i]:
            before = None
        picks = [n for n in (before, after) if n]
        r, y = sum(n[0] for n in picks), sum(n[1] for n in picks)
        h = math.hypot(r, y) or 1.0
        normals.append((r / h, y / h))
    for j in range(segments + 1):
        a = math.radians(arc) * j / segments
        ca, sa = math.cos(a), math.sin(a)
        for i, (r, y) in enumerate(profile):
            nr, ny = normals[i]
            part.verts.append(((r * sa, y, r * ca), (nr * sa, ny, nr * ca), (j / segments, lengths[i] / total)))
    for j in range(segments):
        for i in range(count - 1):
            if profile[i] == profile[i + 1]:
                continue
            a, b = j * count + i, (j + 1) * count + i
            c, d = a + 1, b + 1
            if profile[i][0] > 1e-9:
                part.tris.append((a, b, d))
            if profile[i + 1][0] > 1e-9:
                part.tris.append((a, d, c))
    return part


def sphere_profile(rings=8, bottom=-1.0, top=1.0):
    pts = []
    lo, hi = math.asin(bottom), math.asin(top)
    for i in range(rings + 1):
        a = lo + (hi - lo) * i / rings
        pts.append((max(0.0, math.cos(a)) if abs(abs(a) - math.pi / 2) > 1e-9 else 0.0, math.sin(a)))
    return pts


def ellipsoid(center, radii, frame=IDENTITY, segments=12, rings=8):
    return lathe(sphere_profile(rings), segments).placed(center, radii, frame)


def tube(points, radii, segments=10, rings_cap=2):
    """A rounded tube through `points` with a radius at each; the ends close
    with small domes. s runs around, t along."""
    part = Part()
    count = len(points)
    rows = []  # (center, radius, frame x, frame z, t)
    dirs = [norm(sub(points[min(i + 1, count - 1)], points[max(i - 1, 0)])) for i in range(count)]
    total = sum(math.dist(points[i], points[i + 1]) for i in range(count - 1)) or 1.0
    acc = 0.0
    x_prev = None
    for i in range(count):
        if i:
            acc += math.dist(points[i - 1], points[i])
        d = dirs[i]
        if x_prev is None:
            x_prev = frame_from_y(d)[0]
        x = norm(sub(x_prev, mul(d, dot(x_prev, d))))
        z = cross(x, d)
        x_prev = x
        rows.append((points[i], radii[i], x, z, d, acc / total))
    # Domes: extra rows before the first and after the last point.
    full = []
    c0, r0, x0, z0, d0, _ = rows[0]
    for k in range(rings_cap, 0, -1):
        a = math.pi / 2 * k / rings_cap
        full.append((sub(c0, mul(d0, r0 * math.sin(a) * 0.8)), r0 * math.cos(a), x0, z0, d0, 0.0, -math.sin(a)))
    for row in rows:
        full.append(row + (0.0,))
    c1, r1, x1, z1, d1, _ = rows[-1]
    for k in range(1, rings_cap + 1):
        a = math.pi / 2 * k / rings_cap
        full.append((add(c1, mul(d1, r1 * math.sin(a) * 0.8)), r1 * math.cos(a), x1, z1, d1, 1.0, math.sin(a)))
    n_rows = len(full)
    for j in range(segments + 1):
        a = 2 * math.pi * j / segments
        ca, sa = math.cos(a), math.sin(a)
        for c, r, x, z, d, t, lean in full:
            radial = add(mul(x, ca), mul(z, sa))
            n = norm(add(mul(radial, math.sqrt(max(0.0, 1 - lean * lean))), mul(d, lean)))
            part.verts.append((add(c, mul(radial, r)), n, (j / segments, t)))
    for j in range(segments):
        for i in range(n_rows - 1):
            a, b = j * n_rows + i, (j + 1) * n_rows + i
            if full[i][1] > 1e-9:
                part.tris.append((a, b + 1, b))
            if full[i + 1][1] > 1e-9:
                part.tris.append((a, a + 1, b + 1))
    return part


def box(center, half, frame=IDENTITY):
    """Flat-shaded box; s, t run over each face."""
    part = Part()
    for axis in range(3):
        for sign in (-1.0, 1.0):
            n = [0.0, 0.0, 0.0]
            n[axis] = sign
            u = [0.0, 0.0, 0.0]
            u[(axis + 1) % 3] = 1.0
            v = [0.0, 0.0, 0.0]
            v[(axis + 2) % 3] = sign
            base = len(part.verts)
            for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = tuple((n[k] + u[k] * su + v[k] * sv) * half[k] for k in range(3))
                part.verts.append((p, tuple(n), ((su + 1) / 2, (sv + 1) / 2)))
            part.tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return part.placed(center, (1.0, 1.0, 1.0), frame)


class Mesh:
    def __init__(self):
        self.pos, self.nrm, self.uv, self.skin, self.idx = [], [], [], [], []

    def add(self, part, uv, skin=None, uv_at=None):
        """uv: a fixed (u, v) or a function of the part's (s, t); uv_at, when
        given, a function of position and normal instead (for tiling); skin: a
        joint index, or a function of the position giving (joint, weight) pairs."""
        base = len(self.pos)
        for p, n, st in part.verts:
            self.pos.append(p)
            self.nrm.append(n)
            self.uv.append(uv_at(p, n) if uv_at else uv(*st) if callable(uv) else uv)
            if skin is None:
                self.skin.append([])
            elif callable(skin):
                self.skin.append(skin(p))
            else:
                self.skin.append([(skin, 1.0)])
        for a, b, c in part.tris:
            self.idx += [base + a, base + b, base + c]
        return self

    def triangles(self):
        return len(self.idx) // 3

    def skinned(self):
        return any(self.skin)

    def packed_skin(self):
        """Four joints and byte weights summing to exactly 255 per vertex."""
        joints, weights = [], []
        for influences in self.skin:
            merged = {}
            for j, w in influences or [(0, 1.0)]:
                if w > 0:
                    merged[j] = merged.get(j, 0.0) + w
            top = sorted(merged.items(), key=lambda jw: (-jw[1], jw[0]))[:4]
            total = sum(w for _, w in top)
            raw = [w / total * 255 for _, w in top]
            q = [int(math.floor(x)) for x in raw]
            order = sorted(range(len(q)), key=lambda i: (-(raw[i] - q[i]), i))
            for i in order[:255 - sum(q)]:
                q[i] += 1
            pairs = [(j, qi) for (j, _), qi in zip(top, q) if qi > 0]
            pairs += [(0, 0)] * (4 - len(pairs))
            joints += [j for j, _ in pairs]
            weights += [w for _, w in pairs]
        return joints, weights

    def transformed(self, fn):
        """A copy with positions mapped by `fn` (normals kept): for relief."""
        out = Mesh()
        out.pos = [fn(p) for p in self.pos]
        out.nrm, out.uv, out.skin, out.idx = list(self.nrm), list(self.uv), list(self.skin), list(self.idx)
        return out


def inside_out(mesh):
    """Triangles whose winding disagrees with their vertex normals: a fault."""
    bad = 0
    for k in range(0, len(mesh.idx), 3):
        a, b, c = (mesh.pos[i] for i in mesh.idx[k:k + 3])
        face = cross(sub(b, a), sub(c, a))
        if length(face) < 1e-12:
            continue
        n = add(add(mesh.nrm[mesh.idx[k]], mesh.nrm[mesh.idx[k + 1]]), mesh.nrm[mesh.idx[k + 2]])
        if dot(face, n) < 0:
            bad += 1
    return bad
