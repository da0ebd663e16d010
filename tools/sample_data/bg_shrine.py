"""Stone stairs climbing into fog toward a gate, between tall cedars."""

import random

import shapes
from canvas import Canvas
from palette import gradient, mix
from scenery import Camera, fog_amount, mist_band

W, H = 1280, 720
CAM = Camera(640, 470, 700, 1.6)
FOG = (152, 160, 170)
FOG_DISTANCE = 13.0
STEPS, RISE, RUN, FIRST_Z, HALF_W = 30, 0.16, 0.42, 3.0, 1.5
TOP_Z = FIRST_Z + STEPS * RUN
TOP_Y = STEPS * RISE
GATE_Z = TOP_Z + 2.5


def _fogged(rgb, z, extra=1.0):
    return mix(rgb, FOG, min(1.0, fog_amount(z, FOG_DISTANCE) * extra))


def _ground_y(z):
    return min(max(z - FIRST_Z, 0.0) / RUN * RISE, TOP_Y)


def _step(canvas, i):
    z0, z1 = FIRST_Z + i * RUN, FIRST_Z + (i + 1) * RUN
    y0, y1 = i * RISE, (i + 1) * RISE
    tread = [(-HALF_W, y1, z0), (HALF_W, y1, z0), (HALF_W, y1, z1), (-HALF_W, y1, z1)]
    riser = [(-HALF_W, y0, z0), (HALF_W, y0, z0), (HALF_W, y1, z0), (-HALF_W, y1, z0)]
    canvas.fill([CAM.poly(tread)], _fogged((118, 122, 132), z0))
    canvas.fill([CAM.poly(riser)], _fogged((58, 60, 70), z0))
    for side in (-1, 1):
        x0, x1 = side * HALF_W, side * (HALF_W + 0.4)
        k0, k1 = _kerb_y(z0), _kerb_y(z1)
        face = [(x0, y0, z0), (x0, k0, z0), (x0, k1, z1), (x0, y0, z1)]
        top = [(x0, k0, z0), (x1, k0, z0), (x1, k1, z1), (x0, k1, z1)]
        canvas.fill([CAM.poly(face)], _fogged((46, 48, 58), z0))
        canvas.fill([CAM.poly(top)], _fogged((92, 96, 106), z0))


def _kerb_y(z):
    return (z - FIRST_Z) * RISE / RUN + 0.36


def _hill_depth(screen_y):
    """Depth of the sloping hillside seen at a screen row (flat before the stairs)."""
    down = (screen_y - CAM.hy) / CAM.f
    slope = RISE / RUN
    z = (CAM.height + slope * FIRST_Z) / (slope + down) if slope + down > 0 else 1e9
    if z < FIRST_Z and down > 0:
        z = CAM.height / down
    return z


def _hillside(canvas):
    for side in (-1, 1):
        x0, x1 = side * (HALF_W + 0.4), side * 60
        quad = [(x0, 0, 1.0), (x1, 0, 1.0), (x1, 0, FIRST_Z), (x1, TOP_Y, TOP_Z), (x0, TOP_Y, TOP_Z), (x0, 0, FIRST_Z)]
        canvas.fill([CAM.poly(quad)], lambda x, y: _fogged((38, 44, 46), _hill_depth(y)))


def _cedar(canvas, x, z, height, rng):
    base = _ground_y(z)
    rgb = _fogged((16, 24, 26), z)
    trunk = [(x - 0.18, base, z), (x + 0.18, base, z), (x + 0.12, base + height, z), (x - 0.12, base + height, z)]
    canvas.fill([CAM.poly(trunk)], _fogged((34, 28, 30), z))
    tiers = []
    layers = 7
    for k in range(layers):
        t = k / layers
        y_low = base + height * (0.3 + 0.68 * t)
        spread = (1.0 - t) * height * 0.16 + 0.4
        tip = y_low + height * 0.18
        droop = rng.uniform(-0.1, 0.1)
        tiers.append(CAM.poly([(x - spread, y_low + droop, z), (x, tip, z), (x + spread, y_low - droop, z),
                               (x + spread * 0.4, y_low + 0.25, z), (x - spread * 0.4, y_low + 0.25, z)]))
    canvas.fill(tiers, rgb)


def _stone_lantern(canvas, x, z):
    base = _ground_y(z) + 0.2
    dark = _fogged((50, 52, 60), z)

    def block(half, y0, y1, top_half=None):
        top_half = half if top_half is None else top_half
        return [(x - half, base + y0, z), (x + half, base + y0, z),
                (x + top_half, base + y1, z), (x - top_half, base + y1, z)]

    # Foot, post, sill, fire box, roof, finial.
    parts = [block(0.28, 0.0, 0.2), block(0.1, 0.2, 0.95), block(0.3, 0.95, 1.05),
             block(0.24, 1.05, 1.45), block(0.48, 1.45, 1.75, 0.1), block(0.06, 1.75, 1.9, 0.0)]
    canvas.fill([CAM.poly(p) for p in parts], dark)
    fx, fy = CAM.point(x, base + 1.25, z)
    scale = CAM.f / z
    canvas.fill([shapes.rect(fx - 0.12 * scale, fy - 0.12 * scale, fx + 0.12 * scale, fy + 0.12 * scale)],
                _fogged((255, 196, 120), z, 0.5))
    canvas.glow(fx, fy, 1.4 * scale, 1.4 * scale, (255, 180, 100), 0.35 * (1 - fog_amount(z, FOG_DISTANCE) * 0.7))


def _gate(canvas):
    z = GATE_Z
    base = TOP_Y
    rgb = _fogged((54, 34, 36), z)

    def beam(half, y_low, thick, lift):
        top = [(x, base + y_low + thick + lift * (abs(x) / half) ** 2.5, z)
               for x in (half * (i / 20.0 * 2 - 1) for i in range(21))]
        bottom = [(x, base + y_low + lift * 0.8 * (abs(x) / half) ** 2.5, z) for x, _, _ in reversed(top)]
        return CAM.poly(top + bottom)

    pillars = [CAM.poly([(sx - 0.17, base, z), (sx + 0.17, base, z), (sx + 0.14, base + 5.1, z), (sx - 0.14, base + 5.1, z)])
               for sx in (-1.75, 1.75)]
    tie = CAM.poly([(-2.25, base + 4.15, z), (2.25, base + 4.15, z), (2.25, base + 4.4, z), (-2.25, base + 4.4, z)])
    plaque = CAM.poly([(-0.16, base + 4.4, z), (0.16, base + 4.4, z), (0.16, base + 5.05, z), (-0.16, base + 5.05, z)])
    canvas.fill(pillars + [tie, plaque, beam(2.9, 5.0, 0.42, 0.38)], rgb)
    # Fog pooled at the top of the stairs hides where the gate stands.
    mist_band(canvas, CAM.point(0, TOP_Y, GATE_Z)[1], 60, FOG, 0.45, [(10, 600, 1.0)])


def paint():
    rng = random.Random(31337)
    canvas = Canvas(W, H)
    sky = [(0.0, (104, 112, 132)), (0.5, (140, 148, 162)), (1.0, FOG)]
    canvas.fill_rows(lambda y: gradient(sky, min(1.0, y / CAM.hy)))
    canvas.glow(420, 150, 360, 220, (210, 214, 220), 0.18)

    items = []
    items.append((TOP_Z, _hillside))
    items += [(FIRST_Z + (i + 0.5) * RUN, lambda c, i=i: _step(c, i)) for i in range(STEPS)]
    for _ in range(46):
        side = rng.choice((-1, 1))
        x = side * rng.uniform(3.2, 14.0)
        z = rng.uniform(4.0, 42.0)
        height = rng.uniform(11.0, 19.0)
        items.append((z, lambda c, x=x, z=z, h=height: _cedar(c, x, z, h, rng)))
    for z in (FIRST_Z + 2.5, FIRST_Z + 8.5):
        for side in (-1, 1):
            items.append((z, lambda c, x=side * 2.3, z=z: _stone_lantern(c, x, z)))
    items.append((GATE_Z, _gate))

    for _, draw in sorted(items, key=lambda item: -item[0]):
        draw(canvas)

    mist_band(canvas, 430, 50, (176, 182, 190), 0.35, [(16, 900, 0.5), (6, 300, 2.0)])
    mist_band(canvas, 560, 80, (170, 176, 186), 0.25, [(20, 1100, 1.6), (8, 380, 0.2)])
    mist_band(canvas, 300, 60, (170, 176, 186), 0.2, [(22, 1000, 3.1)])
    return canvas

