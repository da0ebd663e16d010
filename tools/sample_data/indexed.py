"""Palette pictures from painted canvases: sheets of frames cut in a grid.

Colours are rounded to a grid that is made coarser until the picture fits
256 palette entries; frames can be enlarged by whole factors (each source
pixel becomes a square), which keeps big, mostly empty sheets small on disk.
"""

from png_writer import write_indexed_png


def _keys(rgba, step, alpha_step):
    keys = []
    for i in range(0, len(rgba), 4):
        a = rgba[i + 3]
        if a == 0:
            keys.append(None)
        else:
            keys.append((rgba[i] // step, rgba[i + 1] // step, rgba[i + 2] // step, a // alpha_step))
    return keys


def _palette_of(frames_rgba):
    step, alpha_step = 4, 8
    while True:
        frame_keys = [_keys(rgba, step, alpha_step) for rgba in frames_rgba]
        distinct = {k for keys in frame_keys for k in keys if k is not None}
        if len(distinct) <= 255:
            break
        step, alpha_step = step + 4, min(64, alpha_step + 4)
    ordered = sorted(distinct)
    index = {k: i + 1 for i, k in enumerate(ordered)}
    half, alpha_half = step // 2, alpha_step // 2

    def colour(k):
        r, g, b, a = k
        return (min(255, r * step + half), min(255, g * step + half), min(255, b * step + half),
                min(255, a * alpha_step + alpha_half) if a * alpha_step + alpha_step < 256 else 255)

    palette = [(0, 0, 0, 0)] + [colour(k) for k in ordered]
    return palette, [bytes(0 if k is None else index[k] for k in keys) for keys in frame_keys]


def save_sheet(path, frames, columns, rows, enlarge=1):
    """frames: canvases of one size, laid out row by row; empty cells stay clear."""
    fw, fh = frames[0].width, frames[0].height
    palette, frame_indices = _palette_of([f.rgba_bytes() for f in frames])
    cell_w, cell_h = fw * enlarge, fh * enlarge
    width, height = cell_w * columns, cell_h * rows
    out = bytearray(width * height)
    for n, indices in enumerate(frame_indices):
        cx, cy = (n % columns) * cell_w, (n // columns) * cell_h
        for y in range(fh):
            src = indices[y * fw:(y + 1) * fw]
            row = bytes(b for b in src for _ in range(enlarge)) if enlarge > 1 else src
            for k in range(enlarge):
                start = (cy + y * enlarge + k) * width + cx
                out[start:start + cell_w] = row
    write_indexed_png(path, width, height, bytes(out), palette)


def save_picture(path, canvas):
    save_sheet(path, [canvas], 1, 1)
