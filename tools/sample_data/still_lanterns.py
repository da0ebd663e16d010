"""Event still: paper sky lanterns drifting up over a calm lake at night."""

import random

import shapes
from canvas import Canvas
from palette import AMBER, AMBER_DEEP, AMBER_LIGHT, gradient, mix
from scenery import mist_band, star_field

W, H = 1280, 720
HORIZON = 500
SKY = [(0.0, (8, 10, 30)), (0.55, (28, 26, 64)), (0.9, (70, 52, 86)), (1.0, (104, 70, 86))]


def _sky_lantern(canvas, cx, cy, size, fade):
    s = size
    haze = (60, 44, 70)
    canvas.glow(cx, cy + s * 0.2, s * 3.2, s * 3.2, AMBER, 0.26 * (1 - fade))
    body = [(cx - 0.5 * s, cy - 0.6 * s), (cx + 0.5 * s, cy - 0.6 * s),
            (cx + 0.38 * s, cy + 0.65 * s), (cx - 0.38 * s, cy + 0.65 * s)]
    dome = shapes.ellipse(cx, cy - 0.6 * s, 0.5 * s, 0.14 * s)

    def paint(x, y):
        t = min(1.0, max(0.0, (y - (cy - 0.75 * s)) / (1.4 * s)))
        return mix(gradient([(0.0, AMBER_DEEP), (0.6, AMBER), (1.0, AMBER_LIGHT)], t), haze, fade)

    canvas.fill([body, dome], paint)
    canvas.fill([shapes.ellipse(cx, cy + 0.65 * s, 0.36 * s, 0.1 * s)], mix((255, 246, 220), haze, fade))


def _reflection(canvas, cx, cy, size, fade):
    ry = HORIZON + (HORIZON - cy) * 0.55
    if ry > H + 20:
        return
    canvas.glow(cx, ry, size * 0.9, size * 2.4 + (ry - HORIZON) * 0.05, (255, 170, 90), 0.3 * (1 - fade))


def paint():
    rng = random.Random(808)
    canvas = Canvas(W, H)
    canvas.fill_rows(lambda y: gradient(SKY, y / HORIZON) if y < HORIZON else
                     mix(gradient(SKY, 1.0 - (y - HORIZON) / (H - HORIZON) * 0.9), (6, 8, 22), 0.45))
    star_field(canvas, rng, 40, 0, HORIZON - 120, 0.7)
    hills = [(-10, HORIZON)] + [(x, HORIZON - 26 - 30 * abs(((x / 180.0) % 2) - 1) ** 2 - 10 * rng.random())
                                for x in range(0, W + 1, 40)] + [(W + 10, HORIZON)]
    canvas.fill([hills + [(W + 10, HORIZON + 1), (-10, HORIZON + 1)]], (30, 24, 44))

    lanterns = []
    for _ in range(52):
        depth = 1 - rng.random() ** 2.2  # mostly far away, a few close by
        size = 4 + 44 * (1 - depth) ** 2
        y = HORIZON - 30 - rng.uniform(0.1, 1) * (HORIZON - 50) * (0.35 + 0.65 * (1 - depth))
        lanterns.append((depth, rng.uniform(30, W - 30), y, size))
    lanterns.sort(reverse=True)
    for depth, x, y, size in lanterns:
        _reflection(canvas, x, y, size, depth * 0.6)
    mist_band(canvas, HORIZON + 8, 22, (150, 110, 130), 0.35, [(3, 500, 0.5)])
    for depth, x, y, size in lanterns:
        _sky_lantern(canvas, x, y, size, depth * 0.6)
    mist_band(canvas, HORIZON - 40, 50, (120, 90, 130), 0.18, [(14, 800, 2.0), (5, 270, 0.1)])
    return canvas
