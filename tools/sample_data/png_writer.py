"""Writes 8-bit RGBA PNG files with the standard library only.

Each row gets the filter that adds the fewest bytes to the compressed
stream so far (tried on a copy of the compressor), which keeps smooth
gradients small.
"""

import struct
import zlib

_BPP = 4


def _paeth_row(row, prev):
    out = bytearray(len(row))
    for i, x in enumerate(row):
        a = row[i - _BPP] if i >= _BPP else 0
        b = prev[i]
        c = prev[i - _BPP] if i >= _BPP else 0
        p = a + b - c
        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
        if pa <= pb and pa <= pc:
            pred = a
        elif pb <= pc:
            pred = b
        else:
            pred = c
        out[i] = (x - pred) & 255
    return out


def _candidates(row, prev):
    left = bytes(_BPP) + row[:-_BPP]
    up_left = bytes(_BPP) + prev[:-_BPP]
    yield 0, row
    yield 1, bytes((x - a) & 255 for x, a in zip(row, left))
    yield 2, bytes((x - b) & 255 for x, b in zip(row, prev))
    yield 3, bytes((x - ((a + b) >> 1)) & 255 for x, a, b in zip(row, left, prev))
    if any(up_left):
        yield 4, _paeth_row(row, prev)
    # With a zero row above, Paeth reduces to Sub, already tried.


def _compressed(width, height, rgba):
    stride = width * _BPP
    prev = bytes(stride)
    compressor = zlib.compressobj(9)
    out = []
    for y in range(height):
        row = bytes(rgba[y * stride:(y + 1) * stride])
        best = None
        for kind, data in _candidates(row, prev):
            line = bytes([kind]) + bytes(data)
            trial = compressor.copy()
            cost = len(trial.compress(line)) + len(trial.flush(zlib.Z_SYNC_FLUSH))
            if best is None or cost < best[0]:
                best = (cost, line)
        out.append(compressor.compress(best[1]))
        prev = row
    out.append(compressor.flush())
    return b"".join(out)


def _chunk(tag, payload):
    body = tag + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body))


def write_png(path, width, height, rgba):
    """rgba: bytes-like of width*height*4 straight (non-premultiplied) values."""
    if len(rgba) != width * height * _BPP:
        raise ValueError(f"{path}: expected {width * height * _BPP} bytes, got {len(rgba)}")
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    compressed = _compressed(width, height, rgba)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"IDAT", compressed))
        f.write(_chunk(b"IEND", b""))


def write_indexed_png(path, width, height, indices, palette):
    """indices: bytes of width*height palette indexes; palette: up to 256
    (r, g, b, a) entries. Rows go unfiltered: flat index runs compress best
    that way, and big sparse sheets stay small."""
    if len(indices) != width * height:
        raise ValueError(f"{path}: expected {width * height} indexes, got {len(indices)}")
    if not 0 < len(palette) <= 256:
        raise ValueError(f"{path}: a palette holds 1 to 256 colours, got {len(palette)}")
    header = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    plte = b"".join(bytes(c[:3]) for c in palette)
    alphas = bytes(c[3] for c in palette)
    compressor = zlib.compressobj(9)
    out = []
    for y in range(height):
        out.append(compressor.compress(b"\0" + bytes(indices[y * width:(y + 1) * width])))
    out.append(compressor.flush())
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"PLTE", plte))
        if any(a != 255 for a in alphas):
            f.write(_chunk(b"tRNS", alphas.rstrip(b"\xff")))
        f.write(_chunk(b"IDAT", b"".join(out)))
        f.write(_chunk(b"IEND", b""))
