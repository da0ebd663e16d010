"""Night street lined with two-storey houses and amber lanterns, in mist."""

import random

import shapes
from canvas import Canvas
from palette import gradient, mix
from scenery import Camera, fog_amount, mist_band, paper_lantern

W, H = 1280, 720
CAM = Camera(640, 390, 640, 1.7)
FOG = (92, 78, 92)
FOG_DISTANCE = 22.0
WALL_X = 4.5
EAVE = 0.9


def _houses(rng):
    houses = []
    for side in (-1, 1):
        z = 1.6 + (0.0 if side < 0 else 1.3)
        while z < 75:
            length = rng.uniform(3.2, 5.6)
            houses.append((z + length / 2, "house", side, z, z + length, rng.uniform(3.8, 6.4)))
            z += length + rng.choice((0.0, 0.0, 0.6))
    return houses


def _fogged(base, depth, extra=1.0):
    return mix(base, FOG, min(1.0, fog_amount(depth, FOG_DISTANCE) * extra))


def _wall_quad(x, y0, y1, za, zb):
    """Screen polygon of a rectangle on the wall plane at x."""
    return CAM.poly([(x, y0, za), (x, y1, za), (x, y1, zb), (x, y0, zb)])


def _draw_house(canvas, side, z1, z2, height):
    x = side * WALL_X
    out = x - side * EAVE  # eave edge, toward the street
    zmid = (z1 + z2) / 2
    end_wall = [(x, 0, z1), (x + side * 7, 0, z1), (x + side * 7, height, z1), (x, height, z1)]
    canvas.fill([CAM.poly(end_wall)], _fogged((34, 30, 40), z1))
    roof = [(out, height - 0.1, z1), (out, height - 0.1, z2),
            (x + side * 2.6, height + 1.7, z2), (x + side * 2.6, height + 1.7, z1)]
    canvas.fill([CAM.poly(roof)], _fogged((24, 22, 32), zmid))
    wall_rgb = (48, 40, 50)
    canvas.fill([_wall_quad(x, 0, height, z1, z2)],
                lambda px, py: _fogged(wall_rgb, CAM.depth_at_wall(x, px)))
    # Lit paper doors below, a small window above.
    door_rgb = _fogged((176, 116, 60), zmid)
    for a, b in ((0.12, 0.46), (0.54, 0.88)):
        za, zb = z1 + (z2 - z1) * a, z1 + (z2 - z1) * b
        canvas.fill([_wall_quad(x, 0.15, 2.05, za, zb)], door_rgb, 0.85)
        for k in (1, 2):
            zk = za + (zb - za) * k / 3
            canvas.fill([_wall_quad(x, 0.15, 2.05, zk - 0.03, zk + 0.03)], _fogged((40, 26, 20), zmid), 0.7)
    if height > 4.6:
        za, zb = z1 + (z2 - z1) * 0.3, z1 + (z2 - z1) * 0.7
        canvas.fill([_wall_quad(x, height - 2.0, height - 1.2, za, zb)], _fogged((150, 98, 52), zmid), 0.7)
    underside = [(x, height, z1), (out, height - 0.1, z1), (out, height - 0.1, z2), (x, height, z2)]
    canvas.fill([CAM.poly(underside)], _fogged((20, 16, 22), zmid))
    for x, y, z in _lantern_spots(side, z1, z2, height):
        _hang_lantern(canvas, x, y, z)


def _lantern_spots(side, z1, z2, height):
    """Where a house's lanterns hang (one, or two on a long house)."""
    x = side * (WALL_X - EAVE + 0.35)
    return [(x, height - 0.75, z1 + (z2 - z1) * t) for t in ((0.3, 0.75) if z2 - z1 > 4.2 else (0.5,))]


def _hang_lantern(canvas, x, y, z):
    sx, sy = CAM.point(x, y, z)
    top = CAM.point(x, y + 0.65, z)
    canvas.fill(shapes.stroke([top, (sx, sy)], max(0.6, 14 / z)), _fogged((30, 20, 16), z))
    fade = fog_amount(z, FOG_DISTANCE) * 0.75
    paper_lantern(canvas, sx, sy, CAM.f * 0.26 / z, fade, FOG, glow=1.0 - 0.4 * fade)


def _lantern_string(canvas, z, left_y, right_y, count):
    sag = 0.7

    def at(t):
        x = -WALL_X + EAVE * 0.5 + (2 * WALL_X - EAVE) * t
        return x, left_y + (right_y - left_y) * t - sag * 4 * t * (1 - t), z

    line = [CAM.point(*at(i / 40)) for i in range(41)]
    canvas.fill(shapes.stroke(line, max(0.8, 16 / z)), _fogged((34, 24, 20), z))
    for i in range(count):
        x, y, _ = at((i + 0.5) / count)
        sx, sy = CAM.point(x, y - 0.35, z)
        fade = fog_amount(z, FOG_DISTANCE) * 0.75
        paper_lantern(canvas, sx, sy, CAM.f * 0.2 / z, fade, FOG, glow=0.8 - 0.3 * fade)


def _reflections(canvas, houses):
    """Blurred streaks of lantern light on the damp road."""
    for _, _, side, z1, z2, height in houses:
        if z1 > 40:
            continue
        for x, y, z in _lantern_spots(side, z1, z2, height):
            sx, sy = CAM.point(x, -y, z)
            gx, gy = CAM.point(x, 0, z)
            canvas.glow(sx, (sy + gy) / 2, CAM.f * 0.5 / z, max(6, (sy - gy) * 0.6), (255, 170, 80),
                        0.16 * (1 - fog_amount(z, FOG_DISTANCE)))


def paint():
    rng = random.Random(20260101)
    canvas = Canvas(W, H)
    sky = [(0.0, (10, 12, 32)), (0.35, (26, 24, 52)), (0.54, FOG), (1.0, FOG)]
    canvas.fill_rows(lambda y: gradient(sky, y / H))
    canvas.glow(1010, 120, 260, 260, (150, 150, 190), 0.18)
    canvas.glow(1010, 120, 34, 34, (235, 230, 215), 0.55)

    for i in range(60):
        x = -60 + i * 2.2 + rng.uniform(-0.5, 0.5)
        h = rng.uniform(3, 10)
        canvas.fill([CAM.poly([(x, 0, 95), (x, h, 95), (x + 1.1, h + 1.2, 95), (x + 2.2, h, 95), (x + 2.2, 0, 95)])],
                    _fogged((40, 34, 50), 95, 0.85))

    road_rgb = (36, 32, 40)
    canvas.fill([shapes.rect(0, CAM.hy, W, H)], lambda x, y: _fogged(road_rgb, CAM.depth_at_ground(y)))
    # A paler paved strip down the middle of the street.
    strip = CAM.poly([(-1.1, 0, 1.0), (1.1, 0, 1.0), (1.1, 0, 90), (-1.1, 0, 90)])
    canvas.fill([strip], lambda x, y: _fogged((62, 56, 62), CAM.depth_at_ground(y)), 0.7)

    houses = _houses(rng)
    _reflections(canvas, houses)
    items = houses + [(z, "string", 0, z, z, 0) for z in (9.0, 19.0, 34.0)]
    for _, kind, side, z1, z2, height in sorted(items, key=lambda item: -item[0]):
        if kind == "house":
            _draw_house(canvas, side, z1, z2, height)
        else:
            _lantern_string(canvas, z1, 4.6, 4.9, 7)

    mist_band(canvas, 440, 40, (170, 150, 150), 0.32, [(10, 700, 0.3), (5, 260, 1.7)])
    mist_band(canvas, 520, 70, (160, 140, 140), 0.22, [(18, 900, 2.0), (6, 330, 0.4)])
    mist_band(canvas, 345, 30, (150, 134, 150), 0.18, [(12, 800, 4.0), (4, 210, 2.2)])
    return canvas
