"""Colour arithmetic shared by the pictures."""


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3.0 - 2.0 * t)


def gradient(stops, t):
    """stops: [(position, colour)] in rising position order."""
    if t <= stops[0][0]:
        return stops[0][1]
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, smoothstep(p0, p1, t))
    return stops[-1][1]


AMBER = (255, 176, 72)
AMBER_LIGHT = (255, 222, 150)
AMBER_DEEP = (196, 92, 28)
