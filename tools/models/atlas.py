"""A model's texture: patterned blocks on the left, flat colour cells down
the right columns. Parts point their texture coordinates into it, so a whole
model draws with one material."""

from noise import fbm, hash01
import png


def clamp8(x):
    return max(0, min(255, int(round(x * 255))))


class Atlas:
    def __init__(self, name, size=64, cell=8):
        self.name, self.size, self.cell = name, size, cell
        self.px = [[(0.5, 0.5, 0.5)] * size for _ in range(size)]
        self.next_pattern_col = 0
        self.next_flat = 0
        self.cells = {}

    def pattern(self, name, width, fn):
        """Fills `width` pixel columns over the full height with fn(x, y) in 0..1
        of the block; returns a map from surface (s, t) to texture coordinates."""
        x0 = self.next_pattern_col
        self.next_pattern_col += width
        for y in range(self.size):
            for x in range(width):
                self.px[y][x0 + x] = fn((x + 0.5) / width, (y + 0.5) / self.size)
        u0, u1 = (x0 + 1) / self.size, (x0 + width - 1) / self.size
        v0, v1 = 1 / self.size, (self.size - 1) / self.size
        self.cells[name] = (u0, v0, u1, v1)

        def uv(s, t, u0=u0, u1=u1, v0=v0, v1=v1):
            return (u0 + (u1 - u0) * (s % 1.0 if s != 1.0 else 1.0), v0 + (v1 - v0) * t)
        return uv

    def flat(self, name, rgb, grain=0.04):
        """A cell of one colour with a little grain; returns its centre."""
        per_col = self.size // self.cell
        k = self.next_flat
        self.next_flat += 1
        col = self.size // self.cell - 1 - k // per_col
        row = k % per_col
        x0, y0 = col * self.cell, row * self.cell
        if x0 < self.next_pattern_col:
            raise ValueError("atlas %s is full" % self.name)
        for y in range(self.cell):
            for x in range(self.cell):
                g = (hash01(x0 + x, y0 + y, k) - 0.5) * grain
                self.px[y0 + y][x0 + x] = tuple(c + g for c in rgb)
        uv = ((x0 + self.cell / 2) / self.size, (y0 + self.cell / 2) / self.size)
        self.cells[name] = uv
        return uv

    def png(self):
        rows = [[tuple(clamp8(c) for c in p) for p in row] for row in self.px]
        return png.encode(self.size, self.size, rows)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def tiled_texture(size, fn):
    rows = [[tuple(clamp8(c) for c in fn(x / size, y / size)) for x in range(size)] for y in range(size)]
    return png.encode(size, size, rows)


def grass(x, y):
    n = fbm(x * 8, y * 8, 11, 3, period=8)
    blade = hash01(int(x * 64), int(y * 64), 5)
    base = mix((0.30, 0.52, 0.20), (0.45, 0.68, 0.28), n)
    return mix(base, (0.55, 0.75, 0.32), 0.35 if blade > 0.8 else 0.0)


def wood(x, y):
    n = fbm(x * 2, y * 12, 21, 3, period=2)
    ring = (n * 6.0) % 1.0
    return mix((0.55, 0.37, 0.20), (0.42, 0.27, 0.14), 0.6 if ring < 0.25 else 0.0 + n * 0.3)


def stone(x, y):
    n = fbm(x * 6, y * 6, 31, 3, period=6)
    return mix((0.50, 0.50, 0.52), (0.68, 0.67, 0.66), n)


def bark(x, y):
    n = fbm(x * 4, y * 16, 41, 3)
    return mix((0.36, 0.24, 0.14), (0.48, 0.33, 0.20), 1.0 if (n * 5) % 1.0 > 0.5 else 0.3)
