"""Synthesises every sample sound into the data tree given as the argument."""

import multiprocessing
import os
import sys
import tempfile
import zlib

import music
import sound_effects
import voices
from soundkit import Session, encode

SOUNDS = {}
SOUNDS.update({f"trial/sound/se/{name}": make for name, make in sound_effects.EFFECTS.items()})
SOUNDS.update({f"trial/sound/bgm/{name}": make for name, make in music.MUSIC.items()})
SOUNDS.update({f"trial/sound/voice/{name}": make for name, make in voices.VOICES.items()})
COMMENTS = {f"trial/sound/bgm/{name}": comments for name, comments in music.COMMENTS.items()}


def _make(job):
    data_dir, relative = job
    with tempfile.TemporaryDirectory() as scratch:
        wav = SOUNDS[relative](Session(scratch))
        # A serial derived from the path keeps each file's bytes stable.
        encode(wav, os.path.join(data_dir, relative), zlib.crc32(relative.encode()) & 0x7FFFFFFF,
               comments=COMMENTS.get(relative, ()))
    return relative


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_sounds.py DATA_DIR")
    jobs = [(sys.argv[1], relative) for relative in SOUNDS]
    with multiprocessing.Pool(os.cpu_count() or 1) as pool:
        for relative in pool.imap_unordered(_make, jobs):
            print("made", relative)


if __name__ == "__main__":
    main()
