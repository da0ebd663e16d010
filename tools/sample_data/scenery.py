"""Pieces shared by the painted scenes: perspective, fog, mist and lanterns."""

import math

import shapes
from palette import AMBER, AMBER_DEEP, AMBER_LIGHT, mix


class Camera:
    """Pinhole camera looking down +z; y is height above the ground."""

    def __init__(self, centre_x, horizon_y, focal, height):
        self.cx, self.hy, self.f, self.height = centre_x, horizon_y, focal, height

    def point(self, x, y, z):
        return (self.cx + self.f * x / z, self.hy - self.f * (y - self.height) / z)

    def poly(self, points):
        return [self.point(*p) for p in points]

    def depth_at_wall(self, wall_x, screen_x):
        """Depth of the point of a wall x = wall_x seen at screen column screen_x."""
        dx = screen_x - self.cx
        if dx == 0 or (dx > 0) != (wall_x > 0):
            return 1e9
        return self.f * wall_x / dx

    def depth_at_ground(self, screen_y):
        dy = screen_y - self.hy
        return self.f * self.height / dy if dy > 0 else 1e9


def fog_amount(depth, distance):
    """How much of the fog colour covers something at this depth."""
    return 1.0 - math.exp(-depth / distance)


def mist_band(canvas, centre_y, half_height, rgb, alpha, waves, mode="over"):
    """A soft horizontal veil whose middle line wanders by summed sine waves.

    waves: [(amplitude px, wavelength px, phase)].
    """
    reach = half_height + sum(abs(a) for a, _, _ in waves)
    k = [(a, 2 * math.pi / length, phase) for a, length, phase in waves]

    def alpha_at(x, y):
        mid = centre_y + sum(a * math.sin(x * w + p) for a, w, p in k)
        t = (y - mid) / half_height
        if t * t >= 1.0:
            return 0.0
        s = 1.0 - t * t
        return alpha * s * s

    canvas.field((0, centre_y - reach, canvas.width, centre_y + reach), alpha_at, rgb, mode)


def star_field(canvas, rng, count, top, bottom, brightness):
    for _ in range(count):
        x, y = rng.uniform(0, canvas.width), rng.uniform(top, bottom)
        size = rng.uniform(0.6, 1.3)
        canvas.glow(x, y, size * 2.2, size * 2.2, (230, 230, 255), brightness * rng.uniform(0.3, 1.0))


def paper_lantern(canvas, cx, cy, radius, fade=0.0, fade_rgb=(0, 0, 0), glow=1.0):
    """A round paper lantern with dark caps and a light halo.

    fade mixes the body toward fade_rgb (fog); glow scales the halo.
    """
    r = radius
    if glow > 0:
        canvas.glow(cx, cy, r * 3.4, r * 3.4, AMBER, 0.3 * glow * (1 - 0.6 * fade))
        canvas.glow(cx, cy, r * 2.6, r * 2.6, AMBER_LIGHT, 0.35 * glow * (1 - 0.5 * fade))
    rx, ry = r * 0.9, r * 1.1
    cap = mix((40, 22, 14), fade_rgb, fade)
    canvas.fill([shapes.rect(cx - rx * 0.45, cy - ry - r * 0.22, cx + rx * 0.45, cy - ry + r * 0.1)], cap)
    canvas.fill([shapes.rect(cx - rx * 0.45, cy + ry - r * 0.1, cx + rx * 0.45, cy + ry + r * 0.22)], cap)

    def body(x, y):
        t = min(1.0, ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2)
        return mix(mix(AMBER_LIGHT, AMBER, t), fade_rgb, fade * 0.8)

    canvas.fill([shapes.ellipse(cx, cy, rx, ry)], body)
    if r >= 6:
        # Paper ribs: faint darker hoops across the body.
        rib = mix(AMBER_DEEP, fade_rgb, fade)
        for k in (-0.5, 0.0, 0.5):
            y = cy + ry * k
            half = rx * math.sqrt(1 - k * k)
            canvas.fill([shapes.rect(cx - half, y - r * 0.04, cx + half, y + r * 0.04)], rib, 0.35)
