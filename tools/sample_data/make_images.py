"""Paints every sample picture into the data tree given as the argument."""

import multiprocessing
import os
import sys

import battle_pictures
import bg_lantern_street
import bg_riverside
import bg_shrine
import bg_wide_hill
import characters
import still_lanterns
import ui_parts

# path under the data folder -> (painter, colour step). Opaque scenes round
# colours to multiples of 2 (3 for the busy street): it nearly halves their
# size and the banding it adds is below what the eye picks up in these soft
# gradients.
PICTURES = {
    "trial/img/box/msg_box.png": (ui_parts.msg_box, 1),
    "trial/img/box/other_box.png": (ui_parts.other_box, 1),
    "trial/img/other/nexticon.png": (ui_parts.next_icon, 1),
    "trial/img/bg/lantern_street.png": (bg_lantern_street.paint, 3),
    "trial/img/bg/riverside.png": (bg_riverside.paint, 2),
    "trial/img/bg/shrine.png": (bg_shrine.paint, 2),
    "trial/img/bg/wide_hill.png": (bg_wide_hill.paint, 2),
    "trial/img/still/still_lanterns.png": (still_lanterns.paint, 2),
    "trial/img/chara/akari.png": (characters.akari, 1),
    "trial/img/chara/akari_smile.png": (characters.akari_smile, 1),
    "trial/img/chara/kiri.png": (characters.kiri, 1),
}


# path under the data folder -> writer(path): the battle's sheets, effect
# frames, marks, icons and backgrounds (several are palette pictures).
WRITERS = battle_pictures.jobs()


def _make(job):
    data_dir, relative = job
    path = os.path.join(data_dir, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if relative in WRITERS:
        WRITERS[relative](path)
    else:
        painter, step = PICTURES[relative]
        painter().save(path, step)
    return relative


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_images.py DATA_DIR")
    jobs = [(sys.argv[1], relative) for relative in list(PICTURES) + list(WRITERS)]
    with multiprocessing.Pool(min(len(jobs), 4, os.cpu_count() or 1)) as pool:
        for relative in pool.imap_unordered(_make, jobs):
            print("made", relative)


if __name__ == "__main__":
    main()
