"""A small float RGBA canvas: anti-aliased polygon fills, soft glows and
per-pixel alpha fields, enough for stylised scenes and sprites.

Colours are (r, g, b) in 0..255, alpha in 0..1. Pixel (x, y) covers the
square [x, x+1) x [y, y+1); paint callbacks get the pixel centre.
"""

import math

from png_writer import write_png

_SUBROWS = 4  # vertical samples per pixel row; horizontal coverage is exact


def _signed_area(poly):
    return sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]))


def _row_buckets(polys, y_lo, y_hi):
    """Edges of all polygons, bucketed by the pixel rows they cross.

    Every polygon is turned the same way round, so overlapping shapes add
    up under the non-zero rule and their union is filled once.
    """
    buckets = [[] for _ in range(y_hi - y_lo)]
    for poly in polys:
        if _signed_area(poly) < 0:
            poly = poly[::-1]
        for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
            if y0 == y1:
                continue
            direction = 1 if y1 > y0 else -1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
            edge = (x0, y0, y1, (x1 - x0) / (y1 - y0), direction)
            first = max(y_lo, int(math.floor(y0)))
            last = min(y_hi - 1, int(math.ceil(y1)) - 1)
            for row in range(first, last + 1):
                buckets[row - y_lo].append(edge)
    return buckets


def _add_span(cover, steps, a, b, weight):
    ia, ib = int(a), int(b)
    if ia == ib:
        cover[ia] += (b - a) * weight
        return
    cover[ia] += (ia + 1 - a) * weight
    steps[ia + 1] += weight
    steps[ib] -= weight
    if ib < len(cover):
        cover[ib] += (b - ib) * weight


def polygon_coverage(polys, width, height):
    """Yields (y, x0, coverage list) for each row the polygons touch."""
    ys = [p[1] for poly in polys for p in poly]
    xs = [p[0] for poly in polys for p in poly]
    y_lo, y_hi = max(0, int(math.floor(min(ys)))), min(height, int(math.ceil(max(ys))))
    x_lo, x_hi = max(0, int(math.floor(min(xs)))), min(width, int(math.ceil(max(xs))))
    if y_lo >= y_hi or x_lo >= x_hi:
        return
    span_w = x_hi - x_lo
    weight = 1.0 / _SUBROWS
    for row, edges in zip(range(y_lo, y_hi), _row_buckets(polys, y_lo, y_hi)):
        if not edges:
            continue
        cover = [0.0] * span_w
        steps = [0.0] * (span_w + 1)
        for s in range(_SUBROWS):
            sy = row + (s + 0.5) / _SUBROWS
            hits = sorted((ex + (sy - ey0) * slope, d)
                          for ex, ey0, ey1, slope, d in edges if ey0 <= sy < ey1)
            winding = 0
            start = 0.0
            for x, d in hits:
                before = winding
                winding += d
                if before == 0 and winding != 0:
                    start = x
                elif before != 0 and winding == 0:
                    a = min(max(start - x_lo, 0.0), span_w)
                    b = min(max(x - x_lo, 0.0), span_w)
                    if b > a:
                        _add_span(cover, steps, a, b, weight)
        run = 0.0
        for i in range(span_w):
            run += steps[i]
            cover[i] += run
        yield row, x_lo, cover


class Canvas:
    def __init__(self, width, height):
        """Starts fully transparent; fill_rows makes an opaque backdrop."""
        self.width, self.height = width, height
        n = width * height
        self.r, self.g, self.b, self.a = [0.0] * n, [0.0] * n, [0.0] * n, [0.0] * n

    def _over(self, i, rgb, alpha):
        if alpha <= 0.0:
            return
        if alpha > 1.0:
            alpha = 1.0
        da = self.a[i]
        keep = da * (1.0 - alpha)
        out_a = alpha + keep
        self.r[i] = (rgb[0] * alpha + self.r[i] * keep) / out_a
        self.g[i] = (rgb[1] * alpha + self.g[i] * keep) / out_a
        self.b[i] = (rgb[2] * alpha + self.b[i] * keep) / out_a
        self.a[i] = out_a

    def blend_pixel(self, x, y, rgb, alpha):
        self._over(y * self.width + x, rgb, alpha)

    def _add(self, i, rgb, amount):
        self.r[i] = min(255.0, self.r[i] + rgb[0] * amount)
        self.g[i] = min(255.0, self.g[i] + rgb[1] * amount)
        self.b[i] = min(255.0, self.b[i] + rgb[2] * amount)

    def fill_rows(self, colour_of_row):
        """Opaque fill, one colour per row (vertical gradients)."""
        w = self.width
        for y in range(self.height):
            r, g, b = colour_of_row(y + 0.5)
            base = y * w
            self.r[base:base + w] = [float(r)] * w
            self.g[base:base + w] = [float(g)] * w
            self.b[base:base + w] = [float(b)] * w
            self.a[base:base + w] = [1.0] * w

    def fill(self, polys, paint, alpha=1.0):
        """Anti-aliased union of polygons; paint is (r, g, b) or f(x, y)."""
        if not polys:
            return
        per_pixel = callable(paint)
        for y, x0, cover in polygon_coverage(polys, self.width, self.height):
            base = y * self.width + x0
            for dx, c in enumerate(cover):
                if c > 1e-4:
                    rgb = paint(x0 + dx + 0.5, y + 0.5) if per_pixel else paint
                    self._over(base + dx, rgb, min(c, 1.0) * alpha)

    def field(self, box, alpha_at, rgb, mode="over"):
        """Blends rgb with a per-pixel strength alpha_at(x, y) inside box.

        mode "add" brightens (light on an opaque picture); "over" paints.
        """
        x0, y0, x1, y1 = box
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        blend = self._add if mode == "add" else self._over
        for y in range(y0, y1):
            base = y * self.width
            for x in range(x0, x1):
                k = alpha_at(x + 0.5, y + 0.5)
                if k > 1e-3:
                    blend(base + x, rgb, k)

    def glow(self, cx, cy, rx, ry, rgb, strength, mode="add"):
        """Soft elliptic light that fades smoothly to nothing at its rim."""
        inv_rx2, inv_ry2 = 1.0 / (rx * rx), 1.0 / (ry * ry)

        def alpha_at(x, y):
            d2 = (x - cx) ** 2 * inv_rx2 + (y - cy) ** 2 * inv_ry2
            if d2 >= 1.0:
                return 0.0
            t = 1.0 - d2
            return strength * t * t * t

        self.field((cx - rx, cy - ry, cx + rx, cy + ry), alpha_at, rgb, mode)

    def outline(self, rgb, width):
        """Puts a rim of rgb behind everything drawn so far, width px wide."""
        w, h, reach = self.width, self.height, int(math.ceil(width))
        offsets = [(dx, dy, min(1.0, width + 0.5 - math.hypot(dx, dy)))
                   for dy in range(-reach, reach + 1) for dx in range(-reach, reach + 1)
                   if math.hypot(dx, dy) < width + 0.5]
        alpha = self.a
        rim = [0.0] * (w * h)
        for y in range(h):
            for x in range(w):
                if alpha[y * w + x] >= 0.999:
                    continue
                best = 0.0
                for dx, dy, weight in offsets:
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < w and 0 <= ny < h:
                        v = alpha[ny * w + nx] * weight
                        if v > best:
                            best = v
                rim[y * w + x] = best
        for i, ra in enumerate(rim):
            if ra <= 0.0:
                continue
            sa = alpha[i]
            out_a = sa + ra * (1.0 - sa)
            keep = ra * (1.0 - sa)
            self.r[i] = (self.r[i] * sa + rgb[0] * keep) / out_a
            self.g[i] = (self.g[i] * sa + rgb[1] * keep) / out_a
            self.b[i] = (self.b[i] * sa + rgb[2] * keep) / out_a
            self.a[i] = out_a

    def rgba_bytes(self, colour_step=1):
        """8-bit RGBA. colour_step > 1 rounds colours to its multiples: smooth
        pictures then compress far better, with banding too fine to notice."""
        def clamp(v):
            v = int(v / colour_step + 0.5) * colour_step
            return 0 if v < 0 else 255 if v > 255 else v

        out = bytearray(self.width * self.height * 4)
        out[0::4] = bytes(clamp(v) for v in self.r)
        out[1::4] = bytes(clamp(v) for v in self.g)
        out[2::4] = bytes(clamp(v) for v in self.b)
        out[3::4] = bytes(0 if v <= 0 else 255 if v >= 1 else int(v * 255.0 + 0.5) for v in self.a)
        # Fully transparent pixels carry no colour: zero it so it compresses.
        for i in range(3, len(out), 4):
            if out[i] == 0:
                out[i - 3:i] = b"\0\0\0"
        return bytes(out)

    def save(self, path, colour_step=1):
        write_png(path, self.width, self.height, self.rgba_bytes(colour_step))
