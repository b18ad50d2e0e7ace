"""A tiny software rasteriser for looking at models without the client:
each model at rest and at the middle of each clip, from a three-quarter view."""

import math
import os

import geom
import png

TILE = 200


def look(eye, target):
    f = geom.norm(geom.sub(target, eye))
    r = geom.norm(geom.cross(f, (0.0, 1.0, 0.0)))
    u = geom.cross(r, f)
    return r, u, f


def render(positions, normals, uvs, idx, texture, view_dir, size=TILE, extent=None):
    w, h, rows = texture
    center = [sum(p[k] for p in positions) / len(positions) for k in range(3)]
    if extent is None:
        extent = max(geom.length(geom.sub(p, center)) for p in positions)
    eye = geom.sub(center, geom.mul(geom.norm(view_dir), extent * 4))
    r, u, f = look(eye, center)
    light = geom.norm((0.4, 0.8, 0.45))
    scale = size / (2.2 * extent)
    img = [[(0.62, 0.74, 0.86)] * size for _ in range(size)]
    zbuf = [[1e9] * size for _ in range(size)]
    proj = []
    for p in positions:
        d = geom.sub(p, center)
        proj.append((size / 2 + geom.dot(d, r) * scale, size / 2 - geom.dot(d, u) * scale, geom.dot(d, f)))
    for k in range(0, len(idx), 3):
        a, b, c = idx[k:k + 3]
        (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = proj[a], proj[b], proj[c]
        area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if area >= 0:  # back face (y grows downward)
            continue
        minx, maxx = max(0, int(min(x0, x1, x2))), min(size - 1, int(max(x0, x1, x2)) + 1)
        miny, maxy = max(0, int(min(y0, y1, y2))), min(size - 1, int(max(y0, y1, y2)) + 1)
        for y in range(miny, maxy + 1):
            for x in range(minx, maxx + 1):
                px, py = x + 0.5, y + 0.5
                w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area
                w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area
                w2 = 1 - w0 - w1
                if w0 < 0 or w1 < 0 or w2 < 0:
                    continue
                z = w0 * z0 + w1 * z1 + w2 * z2
                if z >= zbuf[y][x]:
                    continue
                zbuf[y][x] = z
                n = geom.norm(tuple(w0 * normals[a][i] + w1 * normals[b][i] + w2 * normals[c][i] for i in range(3)))
                tu = w0 * uvs[a][0] + w1 * uvs[b][0] + w2 * uvs[c][0]
                tv = w0 * uvs[a][1] + w1 * uvs[b][1] + w2 * uvs[c][1]
                tex = rows[min(h - 1, max(0, int(tv * h)))][min(w - 1, max(0, int(tu * w)))]
                shade = 0.45 + 0.6 * max(0.0, geom.dot(n, light))
                img[y][x] = tuple(min(1.0, t / 255 * shade) for t in tex)
    return img


def sheet(tiles, cols):
    rows_n = (len(tiles) + cols - 1) // cols
    out = [[(255, 255, 255)] * (cols * TILE) for _ in range(rows_n * TILE)]
    for i, tile in enumerate(tiles):
        ox, oy = (i % cols) * TILE, (i // cols) * TILE
        for y in range(TILE):
            for x in range(TILE):
                out[oy + y][ox + x] = tuple(int(c * 255) for c in tile[y][x])
    return png.encode(cols * TILE, rows_n * TILE, out)


def render_all(built, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for fname, (_, parts) in built.items():
        for key, (mesh, skeleton, clips, atlas) in parts.items():
            texture = png.decode(atlas.png())
            tiles = []
            views = [(-1.0, -0.5, -0.8), (-1.0, -0.15, 0.0), (0.0, -0.3, -1.0)]
            if key in ("ground", "sky"):
                continue
            extent = max(geom.length(p) for p in mesh.pos) * 0.7
            for v in views:
                tiles.append(render(mesh.pos, mesh.nrm, mesh.uv, mesh.idx, texture, v, extent=extent))
            for clip in (clips or []) if skeleton else []:
                for frac in (0.25, 0.6):
                    pose, offset = clip.pose(clip.length * frac)
                    pos, nrm = skeleton.skin_positions(mesh, pose, offset)
                    tiles.append(render(pos, nrm, mesh.uv, mesh.idx, texture, views[1], extent=extent))
            with open(os.path.join(out_dir, key + ".png"), "wb") as f:
                f.write(sheet(tiles, 5))
