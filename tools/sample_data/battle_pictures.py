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


def _effect_frame(folder, stem, n, path):
    indexed.save_picture(path, battle_art.EFFECTS[folder][stem]()[n])


def _mark(name, path):
    _, _, count, columns, rows = battle_art.MARKS[name]
    indexed.save_sheet(path, battle_art.mark_frames(name), columns, rows, enlarge=4)


def _icon(kind, path):
    battle_art.item_icon(kind).save(path)


def _ground(path):
    battle_art.ground().save(path, 2)


def _story_bg(n, path):
    battle_art.story_background(n).save(path, 3)


# Frame counts of the effect stems; kept beside the painters' table so that
# listing the jobs does not paint anything.
EFFECT_FRAMES = {
    ("attack/", "slash"): 4, ("attack/", "hit"): 4,
    ("magic/", "orb"): 2, ("magic/", "burst"): 4, ("magic/", "circle"): 4, ("magic/", "mist"): 4,
    ("healing/", "heal"): 4, ("breakdown/", "break"): 4,
    ("deflect_1/", "spark"): 3, ("deflect_2/", "ripple"): 3, ("deflect_3/", "ring"): 3,
    ("guardStand/", "stand"): 3, ("guard/", "block"): 3, ("magicPowUp/", "aura"): 3, ("resistOn/", "aura"): 3,
    ("castoff/", "shard"): 3, ("powerup/", "aura"): 4, ("Charge/", "charge"): 3,
    ("Critical/", "slash"): 4, ("Critical/", "flash"): 3,
    ("break_A/", "warn"): 2, ("break_A/", "slash"): 3, ("homing_A/", "warn"): 2, ("homing_A/", "slash"): 3,
    ("break_M/", "warn"): 2, ("break_M/", "orb"): 2, ("break_M/", "burst"): 3,
    ("homing_M/", "warn"): 2, ("homing_M/", "orb"): 2, ("homing_M/", "burst"): 3,
    ("lantern/", "light"): 4,
}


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
    for (folder, stem), count in EFFECT_FRAMES.items():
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
