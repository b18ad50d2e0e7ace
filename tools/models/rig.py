"""Skeletons, skins and clips. Joints rest unrotated, so a joint's inverse
bind is a plain translation; clips give each joint Euler angles in degrees
(X pitch, Y yaw, Z roll) and the root an offset, sampled into glTF channels."""

import math

import geom

FPS = 20


def quat(rx=0.0, ry=0.0, rz=0.0):
    """Roll about Z, then pitch about X, then yaw about Y; (x, y, z, w)."""
    def axis(a, i):
        h = math.radians(a) / 2
        q = [0.0, 0.0, 0.0, math.cos(h)]
        q[i] = math.sin(h)
        return q
    return qmul(qmul(axis(ry, 1), axis(rx, 0)), axis(rz, 2))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz]


def qrot(q, v):
    x, y, z, w = q
    u = (x, y, z)
    t = geom.mul(geom.cross(u, v), 2.0)
    return geom.add(geom.add(v, geom.mul(t, w)), geom.cross(u, t))


class Skeleton:
    def __init__(self, joints):
        """joints: (name, parent name or None, rest position in the model)."""
        self.names = [j[0] for j in joints]
        self.index = {n: i for i, n in enumerate(self.names)}
        self.parent = [self.index[p] if p else -1 for _, p, _ in joints]
        self.rest = [tuple(p) for _, _, p in joints]

    def __getitem__(self, name):
        return self.index[name]

    def local_rest(self, i):
        p = self.parent[i]
        return geom.sub(self.rest[i], self.rest[p]) if p >= 0 else self.rest[i]

    def globals(self, pose, offset=(0.0, 0.0, 0.0)):
        """(rotation, position) of every joint for a pose {name: angles}."""
        out = []
        for i, name in enumerate(self.names):
            q = quat(*pose.get(name, (0.0, 0.0, 0.0)))
            local = self.local_rest(i)
            if self.parent[i] < 0:
                out.append((q, geom.add(local, offset)))
            else:
                pq, pp = out[self.parent[i]]
                out.append((qmul(pq, q), geom.add(pp, qrot(pq, local))))
        return out

    def skin_positions(self, mesh, pose, offset=(0.0, 0.0, 0.0)):
        g = self.globals(pose, offset)
        pos, nrm = [], []
        for p, n, influences in zip(mesh.pos, mesh.nrm, mesh.skin):
            acc, accn = (0.0, 0.0, 0.0), (0.0, 0.0, 0.0)
            total = sum(w for _, w in influences) or 1.0
            for j, w in influences:
                q, at = g[j]
                moved = geom.add(at, qrot(q, geom.sub(p, self.rest[j])))
                acc = geom.add(acc, geom.mul(moved, w / total))
                accn = geom.add(accn, geom.mul(qrot(q, n), w / total))
            pos.append(acc)
            nrm.append(geom.norm(accn))
        return pos, nrm


def smooth(e0, e1, x):
    t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def blend(a, b, t):
    """Weights moving from joint a to joint b as t goes 0..1."""
    return [(a, 1.0 - t), (b, t)]


class Clip:
    def __init__(self, name, length, loop, pose):
        """pose(t) -> ({joint: (rx, ry, rz)}, root offset)."""
        self.name, self.length, self.loop, self.pose = name, length, loop, pose


def write_rigged(glb, name, mesh, material, skeleton, clips, rig_scale, rig_offset):
    """A skinned model: mesh node `name` at the scene root and the joints under
    a `name`_rig node whose transform fits the model to its stand-in frame."""
    mesh_index = glb.mesh(name, mesh, material)
    first = len(glb.doc.get("nodes", []))
    # Joints first, rig node after: children refer to indices.
    for i, jname in enumerate(skeleton.names):
        kids = [first + k for k, p in enumerate(skeleton.parent) if p == i]
        glb.node(jname, translation=skeleton.local_rest(i), children=kids, root=False)
    root = first + skeleton.parent.index(-1)
    rig = glb.node(name + "_rig", translation=rig_offset, scale=rig_scale, children=[root])
    ibms = []
    for p in skeleton.rest:
        ibms.append([1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -p[0], -p[1], -p[2], 1.0])
    skin = glb.skin(name, [first + i for i in range(len(skeleton.names))], ibms, root)
    node = glb.node(name, mesh=mesh_index, skin=skin)
    for clip in clips:
        n = max(2, int(round(clip.length * FPS)) + 1)
        times = [clip.length * k / (n - 1) for k in range(n)]
        samples = [clip.pose(t) for t in times]
        channels = []
        for i, jname in enumerate(skeleton.names):
            values = []
            for pose, _ in samples:
                values += quat(*pose.get(jname, (0.0, 0.0, 0.0)))
            channels.append((first + i, "rotation", values))
        values = []
        rest = skeleton.local_rest(skeleton.parent.index(-1))
        for _, offset in samples:
            values += geom.add(rest, offset)
        channels.append((root, "translation", values))
        glb.animation(clip.name, times, channels)
    return node, rig
