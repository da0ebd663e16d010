"""Standing story characters on transparent 360x640 sheets.

akari: a girl in a warm kimono carrying a lantern on a stick; "smile" swaps
her expression and hair flower. kiri: a tall figure in a grey-blue cloak.
"""

import math

import shapes
from canvas import Canvas
from palette import AMBER, AMBER_LIGHT, mix
from scenery import paper_lantern

W, H = 360, 640
SKIN = (252, 226, 204)
SKIN_SHADE = (232, 196, 176)


def _shaded(light, dark, x0, x1, y0, y1):
    """Paint lit from the upper left: lighter toward x0/y0."""
    def paint(x, y):
        t = 0.65 * (x - x0) / (x1 - x0) + 0.35 * (y - y0) / (y1 - y0)
        return mix(light, dark, min(1.0, max(0.0, t)))
    return paint


# --- akari -----------------------------------------------------------------

AKARI_HAIR = (84, 40, 34)
KIMONO_LIGHT, KIMONO_DARK = (232, 100, 68), (160, 54, 46)


def _akari_body(canvas):
    kimono = _shaded(KIMONO_LIGHT, KIMONO_DARK, 60, 260, 200, 610)
    # Feet first: white socks on dark sandals peeking under the hem.
    canvas.fill([shapes.rounded_rect(124, 612, 158, 624, 4), shapes.rounded_rect(164, 612, 198, 624, 4)], (92, 58, 40))
    canvas.fill([shapes.ellipse(140, 608, 14, 8), shapes.ellipse(182, 608, 14, 8)], (246, 242, 236))
    body = [(112, 208), (134, 198), (186, 198), (208, 208), (214, 250), (204, 322),
            (220, 600), (188, 606), (160, 602), (132, 606), (100, 600), (116, 322), (106, 250)]
    canvas.fill([body], kimono)
    # The front overlap of the kimono, a darker seam down to the hem.
    canvas.fill(shapes.stroke([(166, 330), (176, 460), (184, 602)], 3), KIMONO_DARK, 0.7)
    for x, y in ((130, 380), (190, 430), (146, 500), (200, 540), (124, 560), (176, 360)):
        canvas.fill([shapes.ellipse(x + dx, y + dy, 5, 5) for dx, dy in ((0, -6), (6, 0), (0, 6), (-6, 0))],
                    (252, 196, 150), 0.55)
    left_sleeve = [(114, 210), (90, 236), (68, 400), (76, 432), (124, 432), (128, 300)]
    canvas.fill([left_sleeve], _shaded(KIMONO_LIGHT, KIMONO_DARK, 60, 140, 200, 440))
    canvas.fill([shapes.ellipse(102, 438, 11, 10)], SKIN_SHADE)
    collar = shapes.stroke([(140, 200), (164, 262)], 9) + shapes.stroke([(182, 200), (160, 250)], 9)
    canvas.fill(collar, (250, 238, 214))
    canvas.fill([shapes.rect(116, 292, 206, 338)], _shaded((246, 196, 96), (196, 138, 52), 116, 206, 292, 338))
    canvas.fill([shapes.rect(116, 312, 206, 318)], (196, 60, 56))
    canvas.fill([shapes.ellipse(184, 315, 7, 6)], (252, 214, 130))


def _akari_arm_and_lantern(canvas):
    right_sleeve = [(204, 206), (238, 246), (264, 330), (242, 362), (208, 326)]
    canvas.fill([right_sleeve], _shaded(KIMONO_LIGHT, KIMONO_DARK, 200, 270, 200, 370))
    canvas.fill(shapes.stroke([(246, 362), (318, 262)], 4.5), (110, 70, 44))
    canvas.fill(shapes.stroke([(318, 262), (318, 302)], 1.6), (60, 36, 28))
    canvas.fill([shapes.ellipse(250, 356, 11, 10)], SKIN_SHADE)


def _akari_head(canvas):
    canvas.fill([shapes.rect(150, 170, 170, 204)], SKIN_SHADE)
    hair_back = [shapes.ellipse(160, 120, 64, 66), shapes.rounded_rect(96, 110, 224, 204, 26)]
    canvas.fill(hair_back, _shaded((120, 60, 48), AKARI_HAIR, 90, 230, 50, 210))
    canvas.fill([shapes.ellipse(160, 136, 48, 52)], SKIN)
    bangs = shapes.ellipse(160, 122, 60, 64, 24, math.pi, 2 * math.pi) + [
        (220, 120), (204, 134), (190, 124), (178, 142), (164, 126), (148, 144), (134, 126), (118, 138), (100, 122)]
    canvas.fill([bangs], _shaded((126, 64, 50), AKARI_HAIR, 100, 220, 56, 140))
    canvas.fill(shapes.stroke([(120, 80), (146, 66), (170, 62)], 5), (160, 92, 70), 0.6)


def _akari_face(canvas, smiling):
    blush = 0.6 if smiling else 0.4
    canvas.fill([shapes.ellipse(128, 168, 10, 5.5), shapes.ellipse(192, 168, 10, 5.5)], (250, 130, 130), blush)
    if smiling:
        for ex in (140, 180):
            canvas.fill(shapes.stroke([(ex - 8, 154), (ex, 146), (ex + 8, 154)], 3.2), (70, 32, 30))
        mouth = shapes.ellipse(160, 170, 10, 8, 16, 0, math.pi)
        canvas.fill([[(150, 170), (170, 170)] + mouth[::-1][1:-1]], (170, 56, 66))
        canvas.fill([shapes.ellipse(160, 175, 5, 2.6)], (240, 130, 130))
    else:
        for ex in (140, 180):
            canvas.fill([shapes.ellipse(ex, 152, 7, 9.5)], (70, 34, 30))
            canvas.fill([shapes.ellipse(ex, 155, 5, 5)], (140, 70, 44))
            canvas.fill([shapes.ellipse(ex + 2.5, 148, 2.4, 2.6)], (255, 255, 255))
        canvas.fill(shapes.stroke([(153, 173), (160, 176), (167, 173)], 2.4), (160, 64, 62))


def _hair_flower(canvas, rgb):
    cx, cy = 214, 96
    canvas.fill([shapes.ellipse(cx + 8 * math.cos(a), cy + 8 * math.sin(a), 6, 6)
                 for a in (i * 2 * math.pi / 5 - math.pi / 2 for i in range(5))], rgb)
    canvas.fill([shapes.ellipse(cx, cy, 4, 4)], (255, 240, 200))


def akari(smiling=False):
    canvas = Canvas(W, H)
    _akari_body(canvas)
    _akari_arm_and_lantern(canvas)
    _akari_head(canvas)
    _akari_face(canvas, smiling)
    _hair_flower(canvas, (246, 120, 140) if smiling else AMBER)
    canvas.outline((52, 26, 24), 2.0)
    # The halo stays well inside the sheet so it never shows a cut edge.
    canvas.glow(318, 336, 40, 40, AMBER_LIGHT if smiling else AMBER, 0.55 if smiling else 0.45, "over")
    paper_lantern(canvas, 318, 336, 26, glow=0)
    return canvas


def akari_smile():
    return akari(smiling=True)


# --- kiri ------------------------------------------------------------------

CLOAK_LIGHT, CLOAK_DARK = (122, 142, 168), (58, 70, 94)
KIRI_HAIR = (196, 202, 216)


def kiri():
    canvas = Canvas(W, H)
    canvas.fill([shapes.rounded_rect(150, 618, 178, 634, 5), shapes.rounded_rect(184, 618, 212, 634, 5)], (36, 34, 44))
    cloak = [(180, 158), (236, 168), (256, 196), (264, 300), (286, 610), (256, 622), (226, 614),
             (196, 624), (164, 616), (134, 624), (104, 614), (76, 618), (98, 300), (104, 196), (124, 168)]
    canvas.fill([cloak], _shaded(CLOAK_LIGHT, CLOAK_DARK, 70, 290, 150, 630))
    canvas.fill([[(180, 200), (200, 620), (184, 622), (164, 620)]], (40, 46, 62))
    canvas.fill(shapes.stroke([(180, 200), (200, 616)], 3) + shapes.stroke([(180, 200), (164, 616)], 3), (168, 186, 210))
    for x0, x1 in ((126, 112), (230, 250), (150, 134)):
        canvas.fill([[(x0 - 2, 240), (x0 + 2, 240), (x1 + 6, 612), (x1 - 6, 612)]], (40, 50, 70), 0.25)
    canvas.fill(shapes.stroke([(184, 384), (200, 384)], 7), (52, 60, 80))
    canvas.fill([shapes.ellipse(192, 396, 9, 11)], (236, 220, 212))
    canvas.fill([shapes.rect(168, 124, 192, 156)], (224, 208, 200))
    # Lowered hood bunched around the shoulders.
    canvas.fill([shapes.ellipse(180, 170, 74, 28)], _shaded((104, 124, 150), (62, 76, 100), 106, 254, 142, 198))
    hair = _shaded((226, 230, 240), (150, 158, 178), 126, 234, 34, 150)
    locks = [[(128, 92), (134, 150), (148, 142), (146, 100)]]
    locks.append(shapes.mirror_x(locks[0], 180))
    canvas.fill([shapes.ellipse(180, 92, 52, 56)] + locks, hair)
    canvas.fill([shapes.ellipse(180, 104, 40, 46)], (240, 226, 218))
    fringe = shapes.ellipse(180, 90, 52, 56, 24, math.pi, 2 * math.pi) + [
        (232, 100), (220, 96), (210, 114), (196, 94), (182, 112), (166, 96), (152, 110), (138, 98), (128, 104)]
    canvas.fill([fringe], _shaded((232, 236, 246), (160, 168, 188), 128, 232, 36, 114))
    for ex in (164, 196):
        canvas.fill([shapes.ellipse(ex, 114, 7, 3.6)], (44, 56, 80))
        canvas.fill(shapes.stroke([(ex - 8, 110), (ex + 7, 110)], 1.8), (40, 44, 60))
    canvas.fill(shapes.stroke([(174, 134), (186, 134)], 2), (170, 110, 110))
    canvas.fill([shapes.ellipse(180, 192, 9, 9)], (172, 204, 236))
    canvas.fill([shapes.ellipse(177, 189, 3, 3)], (240, 250, 255))
    canvas.outline((30, 34, 48), 2.0)
    return canvas
