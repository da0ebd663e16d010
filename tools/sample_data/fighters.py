"""Battle fighters: small figures in 64x64 tiles, their shadow sheets, the
rematch strip and the large opponent portraits, all from one posable figure.

Every figure faces left (the enemy stands on the right; the game mirrors the
player's sheet). Rows of a sheet: idle, magic, attack, guard, dodge, and for
the player also critical and special; four frames each.
"""

import math
from dataclasses import dataclass, field

import shapes
from canvas import Canvas
from palette import AMBER, AMBER_LIGHT, mix

TILE = 64
SKIN = (252, 226, 204)


@dataclass
class Look:
    hair: tuple
    outfit: tuple
    trim: tuple
    legs: tuple
    eyes: tuple
    hairdo: str          # bob, twintails, long, short, ponytail, bun, hime
    dress: str           # kimono, dress, robe, coat, hakama
    weapon: str          # lantern, bokken, gohei, book, knives, orb_staff, fan, spear, claws, rapier, greatsword
    glow: tuple = AMBER  # colour of the weapon's light and of magic
    extra: tuple = ()    # flower, crown, hat, ears, ribbon


@dataclass
class Pose:
    dx: float = 0.0
    dy: float = 0.0
    lean: float = 0.0          # radians, positive leans forward (left)
    front_arm: float = 0.3     # arm angle from straight down, positive reaches forward
    back_arm: float = -0.2
    stride: float = 2.0
    weapon_turn: float = 0.0   # extra turn of the held weapon
    effects: list = field(default_factory=list)
    blink: bool = False
    alpha: float = 1.0


LOOKS = {
    "akari": Look((96, 48, 38), (226, 96, 66), (248, 200, 100), (70, 44, 36), (70, 34, 30),
                  "bob", "kimono", "lantern", AMBER, ("flower",)),
    "yuzu": Look((246, 178, 52), (150, 196, 72), (252, 236, 150), (90, 70, 50), (120, 80, 20),
                 "twintails", "dress", "bokken", (255, 214, 90)),
    "natsume": Look((40, 74, 54), (246, 244, 238), (206, 40, 48), (206, 40, 48), (40, 70, 50),
                    "long", "hakama", "gohei", (255, 246, 200), ("ribbon",)),
    "shiho": Look((62, 98, 178), (40, 54, 104), (232, 236, 246), (40, 44, 70), (50, 80, 170),
                  "short", "dress", "book", (140, 190, 255)),
    "tsubame": Look((28, 28, 40), (40, 50, 92), (200, 60, 60), (30, 30, 44), (180, 40, 40),
                    "ponytail", "coat", "knives", (230, 90, 90)),
    "elmira": Look((250, 222, 120), (120, 64, 160), (240, 200, 110), (60, 34, 80), (60, 130, 80),
                   "long", "robe", "orb_staff", (200, 140, 255), ("hat",)),
    "ash": Look((190, 190, 198), (64, 62, 72), (170, 150, 110), (40, 40, 46), (200, 60, 60),
                "hime", "robe", "fan", (210, 200, 220), ("crown",)),
    "hisui": Look((70, 170, 140), (46, 124, 100), (220, 240, 220), (40, 70, 60), (40, 120, 90),
                  "ponytail", "hakama", "spear", (120, 240, 200)),
    "mugi": Look((224, 186, 110), (188, 120, 64), (250, 230, 180), (110, 70, 40), (130, 90, 30),
                 "short", "coat", "claws", (255, 200, 120), ("ears",)),
    "odette": Look((246, 246, 252), (240, 190, 210), (255, 255, 255), (230, 200, 220), (90, 110, 200),
                   "bun", "dress", "rapier", (255, 220, 240)),
    "karina": Look((190, 40, 44), (40, 30, 36), (200, 40, 50), (30, 24, 30), (230, 170, 40),
                   "long", "coat", "greatsword", (255, 110, 60)),
}

# Sheet file stems by who wears them: the player's body and shadow, then the
# opponents in the order of the game's character table.
SHEETS = [("b0010", "akari"), ("b0020", "yuzu"), ("b0030", "natsume"), ("b0040", "shiho"),
          ("b0050", "tsubame"), ("b0060", "elmira"), ("b0070", "ash"), ("b0080", "hisui"),
          ("b0090", "mugi"), ("b0100", "odette"), ("b0110", "karina")]
REMATCH_ORDER = ["yuzu", "natsume", "shiho", "tsubame", "elmira", "ash", "hisui", "mugi", "odette", "karina"]
PORTRAITS = {"0030": "yuzu", "0040": "natsume", "0050": "shiho", "0060": "tsubame", "0070": "elmira",
             "0080": "ash", "0090": "hisui", "0100": "mugi", "0110": "odette", "0120": "karina"}
# Extra turn of a portrait's weapon (negative turns it down). ナツメ holds her
# gohei down at her side: held out it would reach past the left edge of her
# picture, and held in she fits whole between the screen's edge and the base
# camp's windows when she steps aside for them.
PORTRAIT_WEAPON_TURN = {"natsume": -0.9}


def _rows(player):
    idle = [Pose(dy=d, front_arm=0.3 + 0.05 * d, back_arm=-0.2 - 0.04 * d) for d in (0, 0.6, 1, 0.4)]
    magic = [Pose(front_arm=0.9, effects=["charge0"]), Pose(front_arm=1.6, effects=["charge1"]),
             Pose(front_arm=2.3, lean=-0.05, effects=["charge2"]), Pose(front_arm=1.5, lean=0.1, effects=["cast"])]
    attack = [Pose(dx=2, lean=-0.15, front_arm=-0.9, back_arm=0.4, weapon_turn=-0.4),
              Pose(dx=-3, lean=0.2, front_arm=2.2, back_arm=-0.6, stride=4, weapon_turn=-0.2),
              Pose(dx=-7, lean=0.3, front_arm=1.2, back_arm=-0.9, stride=6, effects=["slash"]),
              Pose(dx=-5, lean=0.25, front_arm=0.5, back_arm=-0.7, stride=5, weapon_turn=0.4)]
    guard = [Pose(dy=1, lean=-0.05, front_arm=1.3, back_arm=1.1, weapon_turn=-1.2),
             Pose(dy=2, lean=-0.1, front_arm=1.4, back_arm=1.2, weapon_turn=-1.3, effects=["shield"]),
             Pose(dy=2, lean=-0.1, front_arm=1.4, back_arm=1.2, weapon_turn=-1.3, effects=["shield", "shield2"]),
             Pose(dy=1, lean=-0.05, front_arm=1.2, back_arm=1.0, weapon_turn=-1.1)]
    dodge = [Pose(dx=4, lean=-0.25, front_arm=0.8, back_arm=-0.9, stride=3, effects=["ghost"]),
             Pose(dx=9, dy=-3, lean=-0.45, front_arm=1.0, back_arm=-1.2, stride=5, effects=["ghost", "wind"]),
             Pose(dx=11, dy=-1, lean=-0.3, front_arm=0.7, back_arm=-0.8, stride=4, effects=["wind"]),
             Pose(dx=5, lean=-0.1, front_arm=0.4, back_arm=-0.4, stride=3)]
    rows = [idle, magic, attack, guard, dodge]
    if player:
        critical = [Pose(dx=2, dy=-6, lean=-0.3, front_arm=3.0, back_arm=-1.0, stride=5, effects=["spark"]),
                    Pose(dx=-4, dy=-9, lean=0.1, front_arm=2.7, back_arm=-1.2, stride=6, effects=["spark", "charge1"]),
                    Pose(dx=-9, dy=-2, lean=0.45, front_arm=0.9, back_arm=-1.3, stride=7, effects=["bigslash"]),
                    Pose(dx=-8, dy=1, lean=0.35, front_arm=0.4, back_arm=-0.9, stride=6, effects=["impact"])]
        special = [Pose(front_arm=1.8, back_arm=-0.4, effects=["mist0"]),
                   Pose(dy=-2, front_arm=2.6, back_arm=-1.0, effects=["mist1"]),
                   Pose(dy=-4, front_arm=3.0, back_arm=-1.4, lean=-0.1, effects=["mist2", "charge2"]),
                   Pose(dy=-1, front_arm=2.2, back_arm=-0.8, effects=["mist2", "cast"])]
        rows += [critical, special]
    return rows


class _Figure:
    """Draws one look in one pose; unit u maps tile units to pixels."""

    def __init__(self, canvas, look, pose, unit=1.0, origin=(0.0, 0.0)):
        self.c, self.look, self.pose, self.u = canvas, look, pose, unit
        self.ox, self.oy = origin
        self.hip = (32.0 + pose.dx, 46.0 + pose.dy)
        self.cos, self.sin = math.cos(-pose.lean), math.sin(-pose.lean)

    def p(self, x, y, lean=True):
        x, y = x + self.pose.dx, y + self.pose.dy
        if lean:
            hx, hy = self.hip
            ax, ay = x - hx, y - hy
            x, y = hx + ax * self.cos - ay * self.sin, hy + ax * self.sin + ay * self.cos
        return (self.ox + x * self.u, self.oy + y * self.u)

    def poly(self, points, lean=True):
        return [self.p(x, y, lean) for x, y in points]

    def fill(self, polys, paint, alpha=1.0):
        self.c.fill(polys, paint, alpha * self.pose.alpha)

    def tone(self, rgb, y0, y1):
        """Large pictures get light from above: rgb lighter at y0, darker at y1."""
        if self.u <= 1:
            return rgb
        light, dark = mix(rgb, (255, 255, 255), 0.14), mix(rgb, (0, 0, 0), 0.24)
        top, bottom = self.p(0, y0, False)[1], self.p(0, y1, False)[1]
        return lambda x, y: mix(light, dark, min(1.0, max(0.0, (y - top) / (bottom - top))))

    def ell(self, x, y, rx, ry, lean=True):
        cx, cy = self.p(x, y, lean)
        return shapes.ellipse(cx, cy, rx * self.u, ry * self.u)

    def line(self, points, width, lean=True):
        return shapes.stroke(self.poly(points, lean), width * self.u)

    # --- parts -----------------------------------------------------------

    def legs(self):
        s = self.pose.stride
        for hx, fx in ((30.0, 30.0 - s), (34.0, 34.0 + s * 0.6)):
            self.fill(self.line([(hx, 47), (fx, 59.5)], 3.6, lean=False), self.look.legs)
            self.fill([self.ell(fx - 1, 60.5, 2.8, 1.6, lean=False)], mix(self.look.legs, (0, 0, 0), 0.35))

    def body(self):
        lk = self.look
        shade = mix(lk.outfit, (0, 0, 0), 0.25)
        if lk.dress in ("robe",):
            outline = [(27, 29), (37, 29), (40, 40), (44, 58), (20, 58), (24, 40)]
        elif lk.dress == "hakama":
            outline = [(27, 29), (37, 29), (38, 40), (42, 56), (22, 56), (26, 40)]
        elif lk.dress == "coat":
            outline = [(27, 29), (37, 29), (38, 40), (41, 52), (23, 52), (26, 40)]
        else:
            outline = [(27, 29), (37, 29), (37, 38), (43, 50), (21, 50), (27, 38)]
        self.fill([self.poly(outline)], self.tone(lk.outfit, 29, 58))
        self.fill([self.poly([(32, 30), (37, 29), (43 if lk.dress == "dress" else 40, 50), (33, 50)])], shade, 0.35)
        if lk.dress == "hakama":
            self.fill([self.poly([(26, 40), (38, 40), (42, 56), (22, 56)])], lk.trim)
        elif lk.dress == "kimono":
            self.fill([self.poly([(26.5, 36), (37.5, 36), (37.6, 39.5), (26.4, 39.5)])], lk.trim)
        else:
            self.fill([self.poly([(21.5, 49), (42.5, 49), (43, 50.5), (21, 50.5)])], lk.trim)
        self.fill(self.line([(29, 29.5), (32, 34), (35, 29.5)], 1.3), lk.trim)

    def arm(self, front):
        lk, pose = self.look, self.pose
        sx, sy = (28.0, 31.0) if front else (36.0, 31.0)
        angle = pose.front_arm if front else pose.back_arm
        length = 10.5
        hx, hy = sx - math.sin(angle) * length, sy + math.cos(angle) * length
        sleeve = lk.outfit if front else mix(lk.outfit, (0, 0, 0), 0.3)
        self.fill(self.line([(sx, sy), (hx, hy)], 4.0), sleeve)
        self.fill([self.ell(hx, hy, 1.9, 1.9)], SKIN)
        return hx, hy, angle

    def hair_back(self):
        if self.look.hairdo in ("long", "hime"):
            self.fill([self.poly([(22, 16), (41, 16), (43, 40), (25, 42)])],
                      self.tone(mix(self.look.hair, (0, 0, 0), 0.3), 16, 42))

    def head(self):
        lk = self.look
        style = lk.hairdo
        if style == "twintails":
            for x in (21.0, 41.0):
                self.fill(self.line([(x, 16), (x + (x - 32) * 0.2, 26), (x, 34)], 4.2), lk.hair)
        if style == "ponytail":
            self.fill(self.line([(41, 12), (46, 18), (45, 28)], 4.0), lk.hair)
        if style == "bun":
            self.fill([self.ell(36, 8.5, 5, 4.5)], lk.hair)
        self.fill([self.ell(31.5, 19, 10.5, 10.5)], self.tone(lk.hair, 8, 30))
        if self.u > 1:
            # A shine across the crown of the head.
            cx, cy = self.p(31.5, 19)
            arc = shapes.ellipse(cx, cy, 9.2 * self.u, 9.2 * self.u, 24, 3.5, 5.0)
            arc_in = shapes.ellipse(cx, cy + 0.8 * self.u, 8.2 * self.u, 8.0 * self.u, 24, 5.0, 3.5)
            self.fill([arc + arc_in], (255, 255, 255), 0.35)
        self.fill([self.ell(30, 21, 8, 8)], SKIN)
        self.fill([self.poly([(21, 18), (24, 12), (31, 9.5), (38, 11), (41, 18), (37, 15), (33, 17.5),
                              (29, 14.5), (25, 18)])], lk.hair)
        if style == "hime":
            self.fill([self.poly([(21, 18), (23, 18), (23.5, 27), (21.5, 27)])], lk.hair)
        if style in ("bob", "short"):
            self.fill([self.poly([(21, 18), (24, 18), (23, 26), (20.5, 25)])], lk.hair)
        if self.pose.blink:
            for ex in (25.5, 31.0):
                self.fill(self.line([(ex - 1.4, 22), (ex + 1.4, 22)], 0.9), (60, 30, 30))
        else:
            for ex in (25.5, 31.0):
                self.fill([self.ell(ex, 21.6, 1.3, 1.8)], lk.eyes)
                self.fill([self.ell(ex + 0.4, 20.9, 0.5, 0.55)], (255, 255, 255))
        self.fill([self.ell(24.5, 24.3, 1.5, 0.8), self.ell(32.5, 24.3, 1.5, 0.8)], (250, 140, 140), 0.5)
        self.fill(self.line([(27.2, 26), (28.8, 26.4)], 0.8), (170, 70, 70))
        self.extras()

    def extras(self):
        lk = self.look
        for extra in lk.extra:
            if extra == "flower":
                self.fill([self.ell(37 + 2 * math.cos(a), 11 + 2 * math.sin(a), 1.6, 1.6)
                           for a in (i * 2 * math.pi / 5 for i in range(5))], (246, 120, 140))
                self.fill([self.ell(37, 11, 1, 1)], (255, 240, 200))
            elif extra == "crown":
                self.fill([self.poly([(26, 9), (27, 4), (29.5, 7), (32, 3), (34.5, 7), (37, 4), (38, 9)])], (236, 196, 80))
            elif extra == "hat":
                self.fill([self.poly([(17, 12), (46, 12), (40, 9), (34, -2), (30, 0), (27, 9)])], mix(lk.outfit, (0, 0, 0), 0.3))
                self.fill([self.poly([(25, 10.5), (39, 10.5), (38.5, 12), (25.5, 12)])], lk.trim)
            elif extra == "ears":
                for x in (24.0, 37.0):
                    self.fill([self.poly([(x - 3, 12), (x, 4), (x + 3, 12)])], lk.hair)
                    self.fill([self.poly([(x - 1.5, 11), (x, 7), (x + 1.5, 11)])], (250, 180, 180))
            elif extra == "ribbon":
                self.fill([self.poly([(39, 14), (45, 10), (45, 18)]), self.poly([(39, 14), (44, 20), (40, 21)])], lk.trim)

    def weapon(self, hand):
        lk, pose = self.look, self.pose
        hx, hy, angle = hand
        turn = angle + pose.weapon_turn
        # Direction the weapon points: out along the arm, turned further forward.
        dx, dy = -math.sin(turn + 0.6), math.cos(turn + 0.6)
        kind = lk.weapon

        def along(d):
            return (hx + dx * d, hy + dy * d)

        if kind == "lantern":
            tip = along(12)
            self.fill(self.line([(hx, hy), tip], 1.3), (110, 70, 44))
            lx, ly = tip[0], tip[1] + 4
            self.fill(self.line([tip, (lx, ly - 2)], 0.6), (60, 36, 28))
            cx, cy = self.p(lx, ly)
            self.c.glow(cx, cy, 9 * self.u, 9 * self.u, lk.glow, 0.6 * pose.alpha, "over")
            self.fill([self.ell(lx, ly, 3.0, 3.6)], AMBER_LIGHT)
            self.fill([self.poly([(lx - 2.2, ly - 3.8), (lx + 2.2, ly - 3.8), (lx + 2.2, ly - 3.0), (lx - 2.2, ly - 3.0)]),
                       self.poly([(lx - 2.2, ly + 3.0), (lx + 2.2, ly + 3.0), (lx + 2.2, ly + 3.8), (lx - 2.2, ly + 3.8)])],
                      (60, 36, 28))
        elif kind in ("bokken", "rapier", "greatsword", "spear", "gohei", "orb_staff"):
            length = {"bokken": 16, "rapier": 17, "greatsword": 17, "spear": 20, "gohei": 15, "orb_staff": 19}[kind]
            width = {"bokken": 2.2, "rapier": 1.0, "greatsword": 3.6, "spear": 1.2, "gohei": 1.3, "orb_staff": 1.5}[kind]
            back = along(-4 if kind in ("spear", "orb_staff") else -1.5)
            tip = along(length)
            colour = {"bokken": (170, 120, 70), "rapier": (220, 226, 240), "greatsword": (200, 204, 214),
                      "spear": (120, 86, 56), "gohei": (150, 110, 70), "orb_staff": (90, 60, 50)}[kind]
            self.fill(self.line([back, tip], width), colour)
            if kind in ("rapier", "greatsword"):
                g0, g1 = along(1.5), along(1.5)
                nx, ny = -dy * 2.5, dx * 2.5
                self.fill(self.line([(g0[0] + nx, g0[1] + ny), (g1[0] - nx, g1[1] - ny)], 1.2), (210, 170, 70))
            if kind == "spear":
                t2 = along(length + 4)
                nx, ny = -dy * 1.6, dx * 1.6
                self.fill([self.poly([(tip[0] + nx, tip[1] + ny), t2, (tip[0] - nx, tip[1] - ny)])], (220, 226, 236))
            if kind == "gohei":
                for k in range(3):
                    px, py = along(length - 2 - k * 2)
                    self.fill([self.poly([(px, py), (px + 2.5, py + 1), (px + 1, py + 3)])], (255, 255, 255))
            if kind == "orb_staff":
                cx, cy = self.p(*tip)
                self.c.glow(cx, cy, 7 * self.u, 7 * self.u, lk.glow, 0.7 * pose.alpha, "over")
                self.fill([self.ell(tip[0], tip[1], 2.4, 2.4)], mix(lk.glow, (255, 255, 255), 0.4))
        elif kind == "book":
            bx, by = along(3)
            self.fill([self.poly([(bx - 3.5, by - 2.5), (bx + 3.5, by - 2.5), (bx + 3.5, by + 2.5), (bx - 3.5, by + 2.5)])],
                      (120, 40, 50))
            self.fill([self.poly([(bx - 3, by - 2), (bx + 3, by - 2), (bx + 3, by + 1.6), (bx - 3, by + 1.6)])], (246, 240, 220))
            cx, cy = self.p(bx, by - 4)
            self.c.glow(cx, cy, 6 * self.u, 6 * self.u, lk.glow, 0.5 * pose.alpha, "over")
        elif kind == "knives":
            for spread in (-0.35, 0.35):
                ex, ey = -math.sin(turn + 0.6 + spread), math.cos(turn + 0.6 + spread)
                self.fill(self.line([(hx, hy), (hx + ex * 7, hy + ey * 7)], 1.1), (220, 224, 236))
        elif kind == "fan":
            fan = [(hx, hy)] + [(hx - math.sin(turn + 0.6 + a) * 8, hy + math.cos(turn + 0.6 + a) * 8)
                                for a in (-0.8 + 0.2 * i for i in range(9))]
            self.fill([self.poly(fan)], (60, 56, 70))
            self.fill([self.poly(fan[:1] + fan[1::2])], lk.trim, 0.7)
        elif kind == "claws":
            for k in (-1, 0, 1):
                ex, ey = -math.sin(turn + 0.6 + 0.25 * k), math.cos(turn + 0.6 + 0.25 * k)
                self.fill(self.line([(hx + ex * 1.5, hy + ey * 1.5), (hx + ex * 5.5, hy + ey * 5.5)], 0.9), (240, 240, 246))

    def effects(self):
        lk, pose = self.look, self.pose
        hand = self.hand
        for fx in pose.effects:
            if fx.startswith("charge"):
                level = int(fx[-1])
                cx, cy = self.p(hand[0], hand[1] - 2)
                r = (4 + 3 * level) * self.u
                self.c.glow(cx, cy, r, r, lk.glow, 0.5 + 0.2 * level, "over")
                for k in range(3 + level):
                    a = k * 2.1 + level
                    self.c.fill([shapes.ellipse(cx + math.cos(a) * r * 0.9, cy + math.sin(a) * r * 0.9,
                                                0.8 * self.u, 0.8 * self.u)], (255, 255, 255), 0.9)
            elif fx == "cast":
                cx, cy = self.p(hand[0] - 6, hand[1])
                self.c.glow(cx, cy, 10 * self.u, 7 * self.u, lk.glow, 0.8, "over")
                self.c.fill([shapes.ellipse(cx, cy, 2.5 * self.u, 2.5 * self.u)], (255, 255, 255), 0.9)
            elif fx in ("slash", "bigslash"):
                big = fx == "bigslash"
                cx, cy = self.p(hand[0] + 4, hand[1] - 6)
                r = (16 if big else 12) * self.u
                outer = shapes.ellipse(cx, cy, r, r, 24, math.pi * 0.55, math.pi * 1.35)
                inner = shapes.ellipse(cx + 2 * self.u, cy, r * 0.8, r * 0.75, 24, math.pi * 1.35, math.pi * 0.55)
                self.c.fill([outer + inner], (255, 255, 255), 0.85)
                self.c.fill([outer + shapes.ellipse(cx + 1 * self.u, cy, r * 0.9, r * 0.88, 24, math.pi * 1.35,
                                                     math.pi * 0.55)], lk.glow, 0.7)
            elif fx in ("shield", "shield2"):
                cx, cy = self.p(22, 36)
                r = (13 if fx == "shield" else 16) * self.u
                arc = shapes.ellipse(cx, cy, r * 0.55, r, 20, math.pi * 0.5, math.pi * 1.5)
                arc_in = shapes.ellipse(cx + 1.5 * self.u, cy, r * 0.45, r * 0.9, 20, math.pi * 1.5, math.pi * 0.5)
                self.c.fill([arc + arc_in], (200, 230, 255), 0.75 if fx == "shield" else 0.45)
            elif fx == "ghost":
                pass  # drawn before the body, see draw()
            elif fx == "wind":
                for k in range(3):
                    y = 26 + k * 9
                    self.c.fill(shapes.stroke([self.p(40 + k * 2, y, False), self.p(50 + k * 2, y - 1, False)],
                                              0.9 * self.u), (255, 255, 255), 0.7)
            elif fx == "spark":
                cx, cy = self.p(hand[0], hand[1] - 3)
                for k in range(4):
                    a = k * math.pi / 2 + 0.4
                    self.c.fill([[(cx, cy), (cx + math.cos(a + 0.15) * 2 * self.u, cy + math.sin(a + 0.15) * 2 * self.u),
                                  (cx + math.cos(a) * 7 * self.u, cy + math.sin(a) * 7 * self.u),
                                  (cx + math.cos(a - 0.15) * 2 * self.u, cy + math.sin(a - 0.15) * 2 * self.u)]],
                                (255, 250, 200), 0.95)
            elif fx == "impact":
                cx, cy = self.p(12, 58, False)
                self.c.glow(cx, cy, 12 * self.u, 5 * self.u, (255, 240, 200), 0.9, "over")
                for k in range(5):
                    a = math.pi + 0.3 + k * 0.6
                    self.c.fill(shapes.stroke([(cx + math.cos(a) * 4 * self.u, cy + math.sin(a) * 3 * self.u),
                                               (cx + math.cos(a) * 10 * self.u, cy + math.sin(a) * 7 * self.u)],
                                              0.9 * self.u), (255, 255, 255), 0.8)
            elif fx.startswith("mist"):
                level = int(fx[-1])
                for k in range(4 + 2 * level):
                    a = k * 1.3 + level * 0.7
                    r = (8 + 4 * level) * self.u
                    cx, cy = self.p(32 + math.cos(a) * 10, 38 + math.sin(a) * 6, False)
                    self.c.glow(cx, cy, r * 0.5, r * 0.35, (255, 236, 200), 0.35, "over")

    def draw(self):
        if "ghost" in self.pose.effects:
            ghost = Pose(**{**self.pose.__dict__, "dx": self.pose.dx - 6, "effects": [], "alpha": 0.3})
            _Figure(self.c, self.look, ghost, self.u, (self.ox, self.oy)).draw()
        self.hair_back()
        self.legs()
        self.arm(front=False)
        self.body()
        self.head()
        self.hand = self.arm(front=True)
        self.weapon(self.hand)
        self.effects()


def _tile(look, pose):
    canvas = Canvas(TILE, TILE)
    _Figure(canvas, look, pose).draw()
    canvas.outline(mix(look.hair, (0, 0, 0), 0.7), 0.8)
    return canvas


def _shadow_of(tile):
    """A white silhouette a pixel wider than the body, with a ground shadow:
    the game tints it (black, or the resist colour) and draws it under the body."""
    w, h = tile.width, tile.height
    shadow = Canvas(w, h)
    shadow.fill([shapes.ellipse(32, 61, 13, 2.6)], (255, 255, 255), 0.55)
    alpha = tile.a
    for y in range(h):
        for x in range(w):
            best = 0.0
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < w and 0 <= ny < h and alpha[ny * w + nx] > best:
                        best = alpha[ny * w + nx]
            if best > 0:
                shadow.blend_pixel(x, y, (255, 255, 255), best)
    return shadow


def body_and_shadow(who, player):
    look = LOOKS[who]
    tiles = [_tile(look, pose) for row in _rows(player) for pose in row]
    return tiles, [_shadow_of(t) for t in tiles]


def rematch_strip():
    return [_tile(LOOKS[who], Pose()) for who in REMATCH_ORDER]


def portrait(who, smiling=False):
    canvas = Canvas(360, 640)
    look = LOOKS[who]
    pose = Pose(front_arm=0.5, back_arm=-0.25, weapon_turn=PORTRAIT_WEAPON_TURN.get(who, 0.0), blink=smiling)
    _Figure(canvas, look, pose, unit=10.0, origin=(180 - 320, 18)).draw()
    canvas.outline(mix(look.hair, (0, 0, 0), 0.7), 2.0)
    return canvas
