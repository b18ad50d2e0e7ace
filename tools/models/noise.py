"""Deterministic value noise: the same numbers on every machine."""

import math


def hash01(*ints):
    h = 2166136261
    for i in ints:
        h ^= i & 0xFFFFFFFF
        h = (h * 16777619) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 1274126177) & 0xFFFFFFFF
    return (h & 0xFFFFFF) / float(0x1000000)


def value2(x, y, seed, period=None):
    """Smooth noise in 0..1; `period` makes it tile."""
    xi, yi = math.floor(x), math.floor(y)
    fx, fy = x - xi, y - yi

    def corner(i, j):
        a, b = xi + i, yi + j
        if period:
            a, b = a % period, b % period
        return hash01(a, b, seed)

    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx
    bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx
    return top + (bottom - top) * sy


def fbm(x, y, seed, octaves=3, period=None):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        f = 2 ** o
        total += amp * value2(x * f, y * f, seed + o * 101, period * f if period else None)
        norm += amp
        amp *= 0.5
    return total / norm
