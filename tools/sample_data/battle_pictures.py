"""Every picture the battle loads, as path -> writer(path) jobs for
make_images.py. Sheets and effect frames are palette pictures (small on
disk); the floor and the chapter backgrounds are full colour."""

import functools

import battle_art
import fighters
import indexed


def _sheet(who, player, shadow, path):
    bodies, shadows = fighters.body_and_shadow(who, player)
    indexed.save_sheet(path, shadows if shadow else bodies, 4, 7 if player else 5)


def _rematch(path):
    indexed.save_sheet(path, fighters.rematch_strip(), 10, 1)


def _portrait(who, smiling, path):
    fighters.portrait(who, smiling).save(path)


@functools.lru_cache(maxsize=None)
def _effect_frames(folder, stem):
    # One worker often writes several frames of a stem: paint them once.
    return battle_art.effect_frames(folder, stem)


def _effect_frame(folder, stem, n, path):
    indexed.save_picture(path, _effect_frames(folder, stem)[n])


def _mark(name, path):
    _, _, count, columns, rows = battle_art.MARKS[name]
    indexed.save_sheet(path, battle_art.mark_frames(name), columns, rows, enlarge=4)


def _icon(kind, path):
    battle_art.item_icon(kind).save(path)


def _ground(path):
    battle_art.ground().save(path, 2)


def _story_bg(n, path):
    battle_art.story_background(n).save(path, 3)


def jobs():
    out = {}
    for stem, who in fighters.SHEETS:
        player = who == "akari"
        body, shadow = stem, stem[:-1] + "1"
        out[f"trial/img/chara/{body}.png"] = functools.partial(_sheet, who, player, False)
        out[f"trial/img/chara/{shadow}.png"] = functools.partial(_sheet, who, player, True)
    out["trial/img/chara/rematch.png"] = _rematch
    for number, who in fighters.PORTRAITS.items():
        out[f"trial/img/chara/{number}.png"] = functools.partial(_portrait, who, False)
    out["trial/img/chara/0041.png"] = functools.partial(_portrait, "natsume", True)
    for folder, stems in battle_art.EFFECTS.items():
        for stem, (count, *_) in stems.items():
            for n in range(count):
                out[f"trial/img/effect/{folder}{stem}{n}.png"] = functools.partial(_effect_frame, folder, stem, n)
    for name in battle_art.MARKS:
        out[f"trial/img/effect/{name}.png"] = functools.partial(_mark, name)
    out["trial/img/item/0000.png"] = functools.partial(_icon, "item")
    out["trial/img/item/0001.png"] = functools.partial(_icon, "empty")
    out["trial/img/item/0010.png"] = functools.partial(_icon, "seal")
    out["trial/img/bg/ground.png"] = _ground
    for n in (1, 2, 3):
        out[f"trial/img/bg/story_{n}.png"] = functools.partial(_story_bg, n)
    return out
