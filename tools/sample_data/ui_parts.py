"""Window-box tile sheets and the next-page icon.

A box sheet is 18x18: nine 6x6 tiles, row by row. The game stretches the
edge tiles along their side and the centre both ways, draws the top row
inside the box and the other three sides 3 px outside, and draws the
pieces in the order centre, edges, corners with alpha blending. So the
edge tiles are see-through where they lie over the centre (otherwise the
fill would be doubled there), and the corner tiles paint only what the
pieces under them leave out. The left and right edges run up under the
top corners, which is why the outer corners are square; the inner corner
gets a soft fillet instead.
"""

import shapes
from canvas import Canvas
from palette import AMBER, AMBER_LIGHT

FILL_ALPHA = 200 / 255

# Legend: B outer line, D inner line, F fill, H corner highlight,
# R inner-corner fillet, . transparent. Only the fill is translucent: an
# opaque pixel looks the same whether or not another piece lies under it.
_TOP_LEFT = ["HBBBBB",
             "BDDDDD",
             "BDR...",
             "BD....",
             "BD....",
             "BD...."]
_TOP = ["BBBBBB",
        "DDDDDD",
        "......",
        "......",
        "......",
        "......"]
_LEFT = ["BDF..."] * 6
_CENTRE = ["FFFFFF"] * 6
_BOTTOM_LEFT = ["BD....",
                "BD....",
                "BD....",
                "BDR...",
                "BDDDDD",
                "HBBBBB"]
_BOTTOM = ["......",
           "......",
           "......",
           "FFFFFF",
           "DDDDDD",
           "BBBBBB"]


def _mirrored(tile):
    return [row[::-1] for row in tile]


_SHEET = [[_TOP_LEFT, _TOP, _mirrored(_TOP_LEFT)],
          [_LEFT, _CENTRE, _mirrored(_LEFT)],
          [_BOTTOM_LEFT, _BOTTOM, _mirrored(_BOTTOM_LEFT)]]


def box_sheet(outer, inner, fill, highlight):
    """outer/inner: the two frame lines (opaque); fill: the panel colour."""
    fillet = tuple((a + b) / 2 for a, b in zip(inner, fill))
    legend = {"B": (outer, 1.0), "D": (inner, 1.0), "H": (highlight, 1.0),
              "F": (fill, FILL_ALPHA), "R": (fillet, 1.0)}
    canvas = Canvas(18, 18)
    for tile_y, tile_row in enumerate(_SHEET):
        for tile_x, tile in enumerate(tile_row):
            for y, line in enumerate(tile):
                for x, mark in enumerate(line):
                    if mark in legend:
                        rgb, alpha = legend[mark]
                        canvas.blend_pixel(tile_x * 6 + x, tile_y * 6 + y, rgb, alpha)
    return canvas


def msg_box():
    return box_sheet(outer=(255, 214, 140), inner=(170, 106, 40), fill=(16, 20, 46),
                     highlight=(255, 244, 214))


def other_box():
    return box_sheet(outer=(206, 224, 244), inner=(98, 120, 150), fill=(14, 22, 38),
                     highlight=(244, 250, 255))


def next_icon():
    """A downward amber triangle with a dark rim so it reads on any panel."""
    canvas = Canvas(24, 24)
    tip = [(4.5, 7.0), (19.5, 7.0), (12.0, 19.0)]
    canvas.fill(shapes.stroke(tip + tip[:1], 3.0) + [tip], (60, 28, 8), 0.85)
    canvas.fill([tip], AMBER)
    canvas.fill([[(7.5, 8.4), (16.5, 8.4), (12.0, 15.6)]],
                lambda x, y: AMBER_LIGHT if y < 11 else AMBER, 0.55)
    return canvas
