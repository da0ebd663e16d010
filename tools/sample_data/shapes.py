"""Polygon builders for the canvas: every shape is a list of (x, y) points."""

import math


def ellipse(cx, cy, rx, ry, segments=None, start=0.0, end=2 * math.pi):
    """Closed ellipse, or with start/end the arc's points only."""
    if segments is None:
        segments = max(12, int(math.sqrt(rx + ry) * 6))
    full = abs(end - start - 2 * math.pi) < 1e-9
    count = segments if full else segments + 1
    return [(cx + rx * math.cos(start + (end - start) * i / segments),
             cy + ry * math.sin(start + (end - start) * i / segments)) for i in range(count)]


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def rounded_rect(x0, y0, x1, y1, radius):
    radius = min(radius, (x1 - x0) / 2, (y1 - y0) / 2)
    corners = ((x1 - radius, y0 + radius, -math.pi / 2), (x1 - radius, y1 - radius, 0.0),
               (x0 + radius, y1 - radius, math.pi / 2), (x0 + radius, y0 + radius, math.pi))
    points = []
    for cx, cy, a0 in corners:
        points += ellipse(cx, cy, radius, radius, 8, a0, a0 + math.pi / 2)
    return points


def stroke(points, width):
    """A thick polyline with round joins and caps, as polygons to fill together."""
    half = width / 2.0
    polys = [ellipse(x, y, half, half, 12) for x, y in points]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        length = math.hypot(x1 - x0, y1 - y0)
        if length == 0:
            continue
        nx, ny = -(y1 - y0) / length * half, (x1 - x0) / length * half
        polys.append([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    return polys


def mirror_x(poly, axis):
    return [(2 * axis - x, y) for x, y in poly]
