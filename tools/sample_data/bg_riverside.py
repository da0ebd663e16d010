"""A wide river at dusk: layered hills, a far bank with a few lights,
reeds in front and mist lying on the water."""

import math
import random

import shapes
from canvas import Canvas
from palette import gradient, mix
from scenery import mist_band

W, H = 1280, 720
HORIZON = 372
SKY = [(0.0, (28, 34, 76)), (0.45, (92, 76, 122)), (0.8, (196, 128, 118)), (1.0, (238, 168, 112))]
SUN_X = 850


def _sky_at(y):
    return gradient(SKY, y / HORIZON)


def _ridge(rng, base, swing, parts):
    waves = [(swing * rng.uniform(0.4, 1.0) / (k + 1), rng.uniform(0, 6.3), (k + 1) * rng.uniform(0.8, 1.3))
             for k in range(parts)]
    return [(x, base - sum(a * math.sin(x / W * 2 * math.pi * f + p) for a, p, f in waves))
            for x in range(-10, W + 11, 10)]


def _hill(canvas, ridge, bottom, rgb):
    canvas.fill([ridge + [(W + 10, bottom), (-10, bottom)]], rgb)


def _water(canvas):
    """Sky mirrored in the water, darkening toward the viewer."""
    def colour(x, y):
        depth = (y - HORIZON) / (H - HORIZON)
        mirrored = _sky_at(max(0.0, HORIZON - (y - HORIZON) * 1.6))
        return mix(mirrored, (14, 16, 36), 0.25 + 0.6 * depth)

    rows = [colour(0, y + 0.5) for y in range(HORIZON, H)]
    canvas.fill([shapes.rect(0, HORIZON, W, H)], lambda x, y: rows[int(y) - HORIZON])
    canvas.glow(SUN_X, HORIZON + 150, 70, 170, (255, 180, 110), 0.35)


def _ripples(canvas, rng):
    for _ in range(70):
        y = HORIZON + 6 + (H - HORIZON - 10) * rng.random() ** 1.6
        depth = (y - HORIZON) / (H - HORIZON)
        length = 20 + 160 * depth * rng.uniform(0.5, 1.0)
        x = rng.uniform(-40, W)
        near_sun = max(0.0, 1 - abs(x + length / 2 - SUN_X) / 260)
        canvas.fill([shapes.ellipse(x + length / 2, y, length / 2, 0.6 + 1.4 * depth, 24)],
                    (250, 200, 160), 0.10 + 0.25 * near_sun)


def _far_bank(canvas, rng):
    bank_rgb = (70, 56, 86)
    roofs = [(-10, HORIZON + 2)]
    x = -10
    while x < W + 10:
        w = rng.uniform(18, 46)
        h = rng.uniform(6, 18) if rng.random() < 0.6 else rng.uniform(2, 5)
        roofs += [(x, HORIZON - h), (x + w / 2, HORIZON - h - w * 0.18), (x + w, HORIZON - h)]
        x += w + rng.uniform(0, 14)
    roofs.append((W + 10, HORIZON + 2))
    canvas.fill([roofs], bank_rgb)
    for _ in range(9):
        lx = rng.uniform(60, W - 60)
        canvas.glow(lx, HORIZON - 5, 16, 12, (255, 190, 110), 0.5)
        canvas.fill([shapes.ellipse(lx, HORIZON - 5, 1.8, 2.2, 10)], (255, 214, 150))
        canvas.glow(lx, HORIZON + 24, 5, 22, (255, 180, 100), 0.3)


def _reeds(canvas, rng):
    bank = [(-10, 600), (120, 586), (260, 610), (380, 660), (430, H + 10), (-10, H + 10)]
    canvas.fill([bank], (16, 14, 26))
    blades = []
    for _ in range(46):
        x = rng.uniform(-10, 400)
        base = 640 if x < 300 else 690
        height = rng.uniform(90, 230)
        lean = rng.uniform(-40, 30)
        tip = (x + lean, base - height)
        mid = (x + lean * 0.4, base - height * 0.55)
        blades.append([(x - 3, base), mid, tip, (mid[0] + 2.5, mid[1]), (x + 3, base)])
    canvas.fill(blades, (20, 18, 30))
    stems, heads = [], []
    for _ in range(9):
        x, top = rng.uniform(20, 360), rng.uniform(430, 520)
        lean = rng.uniform(-12, 12)
        stems.append([(x - 1.6, 650), (x + lean - 1, top), (x + lean + 1, top), (x + 1.6, 650)])
        heads.append(shapes.ellipse(x + lean * 0.92, top + 16, 3.4, 13, 14))
    canvas.fill(stems, (20, 18, 30))
    canvas.fill(heads, (30, 24, 34))


def _post_with_lantern(canvas):
    canvas.fill([shapes.rect(1080, 520, 1096, 720), shapes.rect(1180, 560, 1194, 720)], (22, 18, 28))
    canvas.fill([shapes.rect(1060, 660, W, 676)], (28, 22, 32))
    canvas.glow(1088, 500, 120, 120, (255, 170, 80), 0.35)
    canvas.fill([shapes.rounded_rect(1076, 484, 1100, 518, 5)], (255, 200, 120))
    canvas.fill([shapes.rect(1073, 478, 1103, 484), shapes.rect(1073, 518, 1103, 522)], (30, 20, 16))
    canvas.glow(1088, 620, 16, 70, (255, 170, 90), 0.3)


def paint():
    rng = random.Random(5150)
    canvas = Canvas(W, H)
    canvas.fill_rows(lambda y: _sky_at(min(y, HORIZON)))
    canvas.glow(SUN_X, HORIZON - 10, 520, 200, (255, 170, 110), 0.25)
    canvas.glow(SUN_X, HORIZON - 6, 60, 40, (255, 220, 170), 0.5)
    _hill(canvas, _ridge(rng, 300, 40, 3), HORIZON + 2, (150, 104, 126))
    _hill(canvas, _ridge(rng, 330, 30, 4), HORIZON + 2, (118, 84, 114))
    mist_band(canvas, 350, 26, (236, 170, 150), 0.3, [(6, 500, 0.2)])
    _far_bank(canvas, rng)
    _water(canvas)
    _ripples(canvas, rng)
    mist_band(canvas, HORIZON + 14, 24, (226, 176, 166), 0.45, [(4, 620, 1.0), (2, 190, 0.3)])
    mist_band(canvas, 470, 46, (190, 150, 170), 0.22, [(14, 900, 2.4), (5, 300, 0.8)])
    _reeds(canvas, rng)
    _post_with_lantern(canvas)
    mist_band(canvas, 640, 60, (120, 104, 140), 0.18, [(16, 1000, 0.7)])
    return canvas
