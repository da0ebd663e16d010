"""A large moonlit view of rolling hills with mist in the valleys."""

import math
import random

import shapes
from canvas import Canvas
from palette import gradient, mix
from scenery import mist_band, star_field

W, H = 1920, 1080
SKY = [(0.0, (10, 16, 42)), (0.5, (34, 38, 82)), (0.85, (86, 80, 122)), (1.0, (120, 104, 132))]
SKY_BOTTOM = 640


def _ridge_line(rng, base, swing):
    waves = [(swing / k, rng.uniform(0, 2 * math.pi), k * rng.uniform(0.7, 1.2)) for k in (1, 2, 3.5)]
    return [(x, base - sum(a * math.sin(x / W * 2 * math.pi * f + p) for a, p, f in waves))
            for x in range(-20, W + 21, 16)]


def _hill(canvas, ridge, top_rgb, bottom_rgb):
    top = min(y for _, y in ridge)
    span = H - top

    def colour(x, y):
        return mix(top_rgb, bottom_rgb, (y - top) / span)

    canvas.fill([ridge + [(W + 20, H + 2), (-20, H + 2)]], colour)


def _house(canvas, x, ground):
    dark = (16, 16, 30)
    canvas.fill([[(x - 40, ground + 4), (x - 40, ground - 34), (x - 52, ground - 34), (x, ground - 70),
                  (x + 52, ground - 34), (x + 40, ground - 34), (x + 40, ground + 4)]], dark)
    canvas.glow(x - 12, ground - 16, 60, 50, (255, 170, 80), 0.3)
    canvas.fill([shapes.rect(x - 20, ground - 26, x - 4, ground - 8)], (255, 196, 112))


def _tree(canvas, x, ground, size):
    dark = (14, 14, 28)
    canvas.fill([[(x - size * 0.06, ground + 4), (x - size * 0.04, ground - size * 0.55),
                  (x + size * 0.04, ground - size * 0.55), (x + size * 0.06, ground + 4)]], dark)
    canvas.fill([shapes.ellipse(x, ground - size * 0.72, size * 0.34, size * 0.26),
                 shapes.ellipse(x - size * 0.22, ground - size * 0.58, size * 0.22, size * 0.16),
                 shapes.ellipse(x + size * 0.24, ground - size * 0.6, size * 0.2, size * 0.15)], dark)


def _ground_at(ridge, x):
    for (x0, y0), (x1, y1) in zip(ridge, ridge[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return ridge[-1][1]


def paint():
    rng = random.Random(1920)
    canvas = Canvas(W, H)
    canvas.fill_rows(lambda y: gradient(SKY, min(1.0, y / SKY_BOTTOM)))
    star_field(canvas, rng, 50, 0, 420, 0.6)
    canvas.glow(1460, 230, 420, 420, (150, 160, 210), 0.16)
    canvas.fill([shapes.ellipse(1460, 230, 54, 54)], (240, 236, 218))

    layers = [(600, 50, (74, 70, 112), (92, 84, 124)),
              (690, 70, (52, 52, 92), (70, 66, 108)),
              (800, 80, (34, 36, 70), (48, 48, 84)),
              (930, 70, (20, 22, 46), (28, 30, 56))]
    for n, (base, swing, top_rgb, bottom_rgb) in enumerate(layers):
        ridge = _ridge_line(rng, base, swing)
        _hill(canvas, ridge, top_rgb, bottom_rgb)
        if n == 2:
            _house(canvas, 560, _ground_at(ridge, 560))
        if n == 3:
            _tree(canvas, 1340, _ground_at(ridge, 1340), 260)
        mist_band(canvas, base + swing * 0.6, 40 + 12 * n, (150, 140, 176), 0.22 - 0.03 * n,
                  [(20, 1500, rng.uniform(0, 6)), (8, 520, rng.uniform(0, 6))])
    return canvas
