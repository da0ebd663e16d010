"""Battle pictures: effect frames, the status marks, item icons, the floor
and the battle backgrounds of the story chapters.

Effect frames are 160x160 (the effect scripts scale them); mark sheets keep
the game's 640x640 cells, painted at a quarter of that and enlarged, as the
panel shows them at a tenth of their size anyway.
"""

import math
import random

import shapes
from canvas import Canvas
from palette import AMBER, AMBER_LIGHT, mix

S = 160
C = S / 2
WHITE = (255, 255, 255)


def _star(cx, cy, rays, r_out, r_in, turn=0.0):
    pts = []
    for i in range(rays * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / rays
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def _ring(canvas, cx, cy, r, width, rgb, alpha):
    outer = shapes.ellipse(cx, cy, r + width / 2, r + width / 2, 48)
    inner = shapes.ellipse(cx, cy, max(0.5, r - width / 2), max(0.5, r - width / 2), 48)[::-1]
    # Two opposite windings cancel under the non-zero rule only when drawn as
    # one path; draw the band as quads between the two circles instead.
    quads = [[outer[i], outer[(i + 1) % 48], inner[(48 - (i + 1)) % 48], inner[(48 - i) % 48]] for i in range(48)]
    canvas.fill(quads, rgb, alpha)


def slash(t, rgb, heavy=False, cross=False):
    """A crescent cut across the frame; t in 0..1 sweeps it out, then fades it."""
    c = Canvas(S, S)
    fade = 1.0 if t < 0.6 else max(0.0, 1.0 - (t - 0.6) / 0.4)
    span = 0.6 + 1.9 * min(1.0, t * 1.6)
    r = 66 if heavy else 58
    thick = 22 if heavy else 15
    for turn in ([-0.5, math.pi / 2 - 0.5] if cross else [-0.5]):
        a0 = turn + math.pi * 0.75
        outer = shapes.ellipse(C, C, r, r, 32, a0, a0 + span)
        # The inner edge is a circle pushed toward the cut's middle, so the
        # blade is thick in the middle and sharp at both tips.
        mid = a0 + span / 2
        ix, iy = C + math.cos(mid) * thick, C + math.sin(mid) * thick
        inner = shapes.ellipse(ix, iy, r, r, 32, a0 + span, a0)
        c.fill([outer + inner], rgb, 0.75 * fade)
        edge = shapes.ellipse(C + math.cos(mid) * thick * 0.45, C + math.sin(mid) * thick * 0.45, r, r, 32, a0 + span, a0)
        c.fill([outer + edge], WHITE, fade)
    return c


def burst(t, rgb, rays=8, seed=1):
    """A hit flash: a bright core, spikes and flying sparks."""
    c = Canvas(S, S)
    rng = random.Random(seed)
    fade = max(0.0, 1.0 - t)
    r = 18 + 50 * t
    c.glow(C, C, r * 1.3, r * 1.3, rgb, 0.9 * fade, "over")
    c.fill([_star(C, C, rays, r, r * 0.35, t * 0.6)], mix(rgb, WHITE, 0.5), fade)
    c.fill([shapes.ellipse(C, C, r * 0.3, r * 0.3)], WHITE, fade)
    for _ in range(10):
        a, d = rng.uniform(0, 2 * math.pi), r * rng.uniform(0.8, 1.3)
        x, y = C + math.cos(a) * d, C + math.sin(a) * d
        c.fill(shapes.stroke([(x, y), (x + math.cos(a) * 8, y + math.sin(a) * 8)], 2.4), WHITE, fade)
    return c


def ring(t, rgb):
    """An expanding shield ring, for deflections."""
    c = Canvas(S, S)
    fade = max(0.0, 1.0 - t)
    r = 20 + 52 * t
    c.glow(C, C, r + 10, r + 10, rgb, 0.4 * fade, "over")
    _ring(c, C, C, r, 8 * fade + 2, mix(rgb, WHITE, 0.3), 0.95 * fade)
    c.fill([_star(C, C, 4, 26 * fade + 6, 5, 0.78)], WHITE, fade)
    return c


def shield(t, rgb):
    """A hexagonal guard plate flashing and fading."""
    c = Canvas(S, S)
    fade = 1.0 if t < 0.5 else max(0.0, 1.0 - (t - 0.5) * 2)
    r = 46 + 10 * t
    hexagon = [(C + math.cos(a) * r * 0.7, C + math.sin(a) * r) for a in (math.pi / 6 + i * math.pi / 3 for i in range(6))]
    c.glow(C, C, r, r * 1.2, rgb, 0.5 * fade, "over")
    c.fill([hexagon], rgb, 0.45 * fade)
    c.fill(shapes.stroke(hexagon + hexagon[:1], 4), mix(rgb, WHITE, 0.6), fade)
    c.fill(shapes.stroke([(C - 10, C - 26), (C + 6, C + 24)], 3), WHITE, 0.8 * fade)
    return c


def orb(t, rgb):
    """A travelling magic orb with a short tail (it flies right to left or
    left to right; the tail is symmetric enough for both)."""
    c = Canvas(S, S)
    c.glow(C, C, 46, 46, rgb, 0.6, "over")
    for k in range(6):
        a = t * 6 + k * math.pi / 3
        c.fill([shapes.ellipse(C + math.cos(a) * 26, C + math.sin(a) * 26, 3, 3)], mix(rgb, WHITE, 0.6), 0.9)
    c.fill([shapes.ellipse(C, C, 16, 16)], mix(rgb, WHITE, 0.3))
    c.fill([shapes.ellipse(C - 4, C - 4, 7, 7)], WHITE, 0.9)
    return c


def circle(t, rgb):
    """A turning magic circle with a star inside."""
    c = Canvas(S, S)
    fade = min(1.0, t * 3) * (1.0 if t < 0.7 else max(0.0, 1.0 - (t - 0.7) / 0.3))
    _ring(c, C, C, 64, 3, rgb, 0.9 * fade)
    _ring(c, C, C, 50, 2, rgb, 0.8 * fade)
    star = [(C + math.cos(t * 2 + i * 4 * math.pi / 5) * 48, C + math.sin(t * 2 + i * 4 * math.pi / 5) * 48) for i in range(6)]
    c.fill(shapes.stroke(star, 2.5), mix(rgb, WHITE, 0.5), fade)
    for i in range(12):
        a = t * -1.5 + i * math.pi / 6
        c.fill([shapes.ellipse(C + math.cos(a) * 57, C + math.sin(a) * 57, 2.2, 2.2)], WHITE, fade)
    c.glow(C, C, 30, 30, rgb, 0.5 * fade, "over")
    return c


def aura(t, rgb, seed=3):
    """Motes rising from the ground: power-ups, heals, resist barriers."""
    c = Canvas(S, S)
    rng = random.Random(seed)
    fade = 1.0 if t < 0.6 else max(0.0, 1.0 - (t - 0.6) / 0.4)
    c.glow(C, C + 30, 60, 30, rgb, 0.35 * fade, "over")
    for _ in range(14):
        x = C + rng.uniform(-56, 56)
        y0 = C + rng.uniform(10, 70)
        y = y0 - t * rng.uniform(60, 110)
        size = rng.uniform(2.5, 5)
        c.glow(x, y, size * 3, size * 3, rgb, 0.5 * fade, "over")
        c.fill([_star(x, y, 4, size * 1.8, size * 0.5)], mix(rgb, WHITE, 0.6), fade)
    return c


def shards(t, rgb, seed=5):
    """A barrier breaking into glass shards."""
    c = Canvas(S, S)
    rng = random.Random(seed)
    fade = max(0.0, 1.0 - t)
    for _ in range(12):
        a = rng.uniform(0, 2 * math.pi)
        d = 20 + t * rng.uniform(40, 70)
        x, y = C + math.cos(a) * d, C + math.sin(a) * d
        s = rng.uniform(6, 12)
        tri = [(x, y - s), (x + s * 0.7, y + s * 0.5), (x - s * 0.5, y + s * 0.6)]
        c.fill([tri], mix(rgb, WHITE, 0.4), 0.85 * fade)
    _ring(c, C, C, 30 + 30 * t, 3, WHITE, 0.7 * fade)
    return c


def converge(t, rgb, seed=7):
    """Sparks drawn into the centre: a charge building up."""
    c = Canvas(S, S)
    rng = random.Random(seed)
    for _ in range(12):
        a = rng.uniform(0, 2 * math.pi)
        d = 70 * (1.0 - t) * rng.uniform(0.6, 1.0) + 6
        x, y = C + math.cos(a) * d, C + math.sin(a) * d
        c.fill(shapes.stroke([(x, y), (x + math.cos(a) * 10, y + math.sin(a) * 10)], 2.6), mix(rgb, WHITE, 0.5), 0.9)
    c.glow(C, C, 20 + 30 * t, 20 + 30 * t, rgb, 0.4 + 0.5 * t, "over")
    return c


def warn(t, rgb):
    """A warning sign over the target before a heavy blow."""
    c = Canvas(S, S)
    c.glow(C, C, 50, 50, rgb, 0.5 + 0.3 * t, "over")
    tri = [(C, C - 44), (C + 42, C + 32), (C - 42, C + 32)]
    c.fill([tri], rgb, 0.9)
    c.fill(shapes.stroke(tri + tri[:1], 4), WHITE)
    c.fill([shapes.rounded_rect(C - 5, C - 22, C + 5, C + 10, 4), shapes.ellipse(C, C + 20, 5.5, 5.5)], WHITE)
    return c


def mist(t, rgb, seed=9):
    """Lantern mist: soft drifting clouds with points of light."""
    c = Canvas(S, S)
    rng = random.Random(seed)
    fade = min(1.0, t * 2.5) * (1.0 if t < 0.75 else max(0.0, 1.0 - (t - 0.75) / 0.25))
    for _ in range(9):
        x, y = C + rng.uniform(-45, 45) + t * 20, C + rng.uniform(-40, 40)
        c.glow(x, y, rng.uniform(26, 40), rng.uniform(16, 26), rgb, 0.45 * fade, "over")
    for _ in range(8):
        x, y = C + rng.uniform(-60, 60), C + rng.uniform(-55, 55) - t * 20
        c.fill([_star(x, y, 4, 5, 1.4)], WHITE, fade)
    return c


def lantern_light(t):
    """A paper lantern rising, for story scenes."""
    c = Canvas(S, S)
    fade = min(1.0, t * 3) * (1.0 if t < 0.7 else max(0.0, 1.0 - (t - 0.7) / 0.3))
    y = C + 30 - 60 * t
    c.glow(C, y, 44, 44, AMBER, 0.6 * fade, "over")
    c.fill([shapes.rounded_rect(C - 14, y - 18, C + 14, y + 18, 10)], AMBER_LIGHT, fade)
    c.fill([shapes.rect(C - 10, y - 21, C + 10, y - 17), shapes.rect(C - 10, y + 17, C + 10, y + 21)], (90, 50, 30), fade)
    return c


def effect_frames(folder, stem):
    count, painter, *args = EFFECTS[folder][stem]
    # A looping picture (the orb) spreads its frames over a whole turn; the
    # others run from their first state to their last.
    span = count if painter is orb else max(1, count - 1)
    return [painter(i / span, *args) for i in range(count)]


RED, BLUE, PURPLE, GOLD, GREEN = (255, 90, 60), (120, 190, 255), (190, 120, 255), (255, 210, 90), (120, 240, 150)

# folder -> {stem: (frame count, painter, its arguments)}; frame n of a stem
# is saved as <stem><n>.png
EFFECTS = {
    "attack/": {"slash": (4, slash, (255, 200, 150)), "hit": (4, burst, (255, 170, 90))},
    "magic/": {"orb": (2, orb, PURPLE), "burst": (4, burst, PURPLE, 12),
               "circle": (4, circle, PURPLE), "mist": (4, mist, (255, 236, 200))},
    "healing/": {"heal": (4, aura, GREEN)},
    "breakdown/": {"break": (4, burst, (255, 120, 40), 16, 11)},
    "deflect_1/": {"spark": (3, ring, (255, 190, 120))},
    "deflect_2/": {"ripple": (3, ring, PURPLE)},
    "deflect_3/": {"ring": (3, ring, GOLD)},
    "guardStand/": {"stand": (3, shield, BLUE)},
    "guard/": {"block": (3, shield, (170, 220, 255))},
    "magicPowUp/": {"aura": (3, aura, PURPLE)},
    "resistOn/": {"aura": (3, aura, RED)},
    "castoff/": {"shard": (3, shards, (230, 240, 255))},
    "powerup/": {"aura": (4, aura, GOLD)},
    "Charge/": {"charge": (3, converge, (255, 150, 60))},
    "Critical/": {"slash": (4, slash, (255, 236, 120), True, True),
                  "flash": (3, burst, (255, 250, 200), 16, 13)},
    "break_A/": {"warn": (2, warn, RED), "slash": (3, slash, RED, True)},
    "homing_A/": {"warn": (2, warn, (80, 220, 120)), "slash": (3, slash, (80, 220, 120))},
    "break_M/": {"warn": (2, warn, (200, 60, 200)), "orb": (2, orb, (220, 60, 120)),
                 "burst": (3, burst, (220, 60, 120), 10, 17)},
    "homing_M/": {"warn": (2, warn, (60, 180, 220)), "orb": (2, orb, (60, 220, 200)),
                  "burst": (3, burst, (60, 220, 200), 10, 19)},
    "lantern/": {"light": (4, lantern_light)},
}


# --- status marks: sheets of 640x640 cells --------------------------------

M = 160  # painted cell size; enlarged four times


def _mark(rgb, t, glyph):
    c = Canvas(M, M)
    pulse = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
    c.glow(M / 2, M / 2, 70, 70, rgb, 0.35 + 0.35 * pulse, "over")
    c.fill([shapes.ellipse(M / 2, M / 2, 52, 52)], mix(rgb, (0, 0, 0), 0.55), 0.9)
    _ring(c, M / 2, M / 2, 52, 6, mix(rgb, WHITE, 0.2 + 0.5 * pulse), 1.0)
    glyph(c, mix(rgb, WHITE, 0.55 + 0.3 * pulse), pulse)
    return c


def _sword(c, rgb, pulse):
    for turn in (-0.75, 0.75):
        dx, dy = math.sin(turn), -math.cos(turn)
        c.fill(shapes.stroke([(80 - dx * 34, 80 - dy * 34), (80 + dx * 30, 80 + dy * 30)], 7), rgb)
        gx, gy = 80 - dx * 14, 80 - dy * 14
        c.fill(shapes.stroke([(gx - dy * 12, gy + dx * 12), (gx + dy * 12, gy - dx * 12)], 6), rgb)


def _shield_glyph(c, rgb, pulse):
    plate = [(50, 48), (80, 38), (110, 48), (106, 88), (80, 118), (54, 88)]
    c.fill([plate], rgb)
    c.fill(shapes.stroke([(80, 50), (80, 106)], 5), mix(rgb, (0, 0, 0), 0.4))


def _flame(c, rgb, pulse):
    h = 36 + 8 * pulse
    flame = [(80, 80 - h), (104, 86), (96, 112), (64, 112), (56, 86)]
    c.fill([flame], rgb)
    c.fill([[(80, 96 - h * 0.5), (92, 96), (86, 110), (74, 110), (68, 96)]], WHITE, 0.8)


def _barrier(kind):
    def glyph(c, rgb, pulse):
        if kind in (1, 3):
            _sword(c, rgb, pulse)
        if kind in (2, 3):
            c.fill([_star(80, 80, 5, 30, 12, -math.pi / 2)], rgb, 0.9 if kind == 2 else 0.6)
        c.fill(shapes.stroke([(40, 120), (120, 40)], 6), (255, 255, 255), 0.85)
    return glyph


MARKS = {
    # name: (colour, glyph, frames, columns, rows)
    "attack": ((255, 150, 80), _sword, 15, 5, 3),
    "guard": ((110, 180, 255), _shield_glyph, 24, 6, 4),
    "resist_1": ((190, 20, 10), _barrier(1), 24, 6, 4),
    "resist_2": ((100, 70, 200), _barrier(2), 24, 6, 4),
    "resist_3": ((194, 144, 10), _barrier(3), 24, 6, 4),
    "charge": ((248, 150, 40), _flame, 15, 5, 3),
}


def mark_frames(name):
    rgb, glyph, count, _, _ = MARKS[name]
    return [_mark(rgb, i / count, glyph) for i in range(count)]


# --- panel icons and the floor ----------------------------------------------

def item_icon(kind):
    """The heal item: a small lantern of oil; greyed when used up; a seal for
    the panel's special state."""
    c = Canvas(56, 56)
    if kind == "seal":
        c.fill([shapes.ellipse(28, 28, 22, 22)], (120, 30, 40))
        c.fill([_star(28, 28, 5, 18, 7, -math.pi / 2)], (255, 220, 150))
        c.outline((30, 10, 10), 1.2)
        return c
    empty = kind == "empty"
    glass = (150, 150, 150) if empty else (120, 230, 150)
    if not empty:
        c.glow(28, 32, 26, 26, (120, 255, 160), 0.5, "over")
    c.fill([shapes.rounded_rect(16, 20, 40, 50, 9)], glass, 0.55 if empty else 0.95)
    c.fill([shapes.rect(22, 10, 34, 21)], (120, 90, 60) if not empty else (100, 100, 100))
    c.fill([shapes.rect(20, 7, 36, 11)], (170, 130, 80) if not empty else (120, 120, 120))
    if not empty:
        c.fill([shapes.rounded_rect(19, 34, 37, 47, 6)], (60, 200, 110))
        c.fill([shapes.ellipse(23, 27, 3, 5)], WHITE, 0.8)
    c.outline((20, 24, 20), 1.2)
    return c


def ground():
    """An oval of misty flagstones under the fighters, fading at its rim."""
    w, h = 960, 150
    c = Canvas(w, h)
    rng = random.Random(11)

    def stone(x, y):
        k = 0.5 + 0.5 * math.sin(x * 0.05) * math.cos(y * 0.19)
        return mix((70, 66, 78), (104, 98, 110), k)

    c.fill([shapes.ellipse(w / 2, h / 2, w / 2 - 4, h / 2 - 6, 96)], stone, 0.9)
    for _ in range(40):
        x, y = rng.uniform(80, w - 80), rng.uniform(25, h - 25)
        if ((x - w / 2) / (w / 2 - 30)) ** 2 + ((y - h / 2) / (h / 2 - 14)) ** 2 < 1:
            c.fill(shapes.stroke([(x - 18, y), (x + 18, y + rng.uniform(-3, 3))], 1.2), (50, 46, 58), 0.6)
    c.glow(w / 2, h / 2, w / 2, h / 2, (200, 190, 220), 0.25, "over")
    # Fade the rim into the background with a transparent-edged mist band.
    for y in range(h):
        for x in range(w):
            i = y * w + x
            if c.a[i] > 0:
                d = ((x + 0.5 - w / 2) / (w / 2)) ** 2 + ((y + 0.5 - h / 2) / (h / 2)) ** 2
                c.a[i] *= max(0.0, min(1.0, (1.0 - d) * 3.0))
    return c


# --- battle backgrounds of the chapters --------------------------------------

def _tinted(canvas, rgb, amount, darken):
    for i in range(len(canvas.r)):
        canvas.r[i] = (canvas.r[i] * (1 - amount) + rgb[0] * amount) * darken
        canvas.g[i] = (canvas.g[i] * (1 - amount) + rgb[1] * amount) * darken
        canvas.b[i] = (canvas.b[i] * (1 - amount) + rgb[2] * amount) * darken
    return canvas


def story_background(n):
    """story_1: the shrine stairs at dawn; story_2: the lantern street under a
    red sky; story_3: the river by moonlight."""
    if n == 1:
        import bg_shrine
        return _tinted(bg_shrine.paint(), (255, 190, 140), 0.18, 1.0)
    if n == 2:
        import bg_lantern_street
        return _tinted(bg_lantern_street.paint(), (200, 40, 60), 0.22, 0.95)
    import bg_riverside
    return _tinted(bg_riverside.paint(), (60, 90, 190), 0.35, 0.8)
