"""Background music: two seamless loops and a theme with an intro.

lantern_theme is INTRO_SECONDS of intro followed by BODY_SECONDS of loop
body; the body alone repeats seamlessly, and the file's LOOPSTART and
LOOPLENGTH comments tell the game so (see README.md for the sample
positions).
"""

from soundkit import RATE, midi

INTRO_SECONDS = 4
BODY_SECONDS = 12
LEVEL = -3


def _pad(kit, note, start, duration, attack, release, cutoff, volume):
    f = midi(note)
    return kit.synth(duration, [["sawtooth", f], ["sawtooth", f * 1.004]], [volume, volume],
                     ["lowpass", cutoff, "fade", "h", attack, duration, release], start=start)


def _pluck(kit, note, start, duration, volume):
    return kit.synth(duration, [["pluck", midi(note)], ["sine", midi(note)]], [0.7 * volume, 0.3 * volume],
                     ["fade", "q", 0.003, duration, duration * 0.6], start=start)


def _bell(kit, note, start, duration, volume):
    f = midi(note)
    return kit.synth(duration, [["sine", f], ["sine", f * 3.0], ["sine", f * 4.2]],
                     [0.6 * volume, 0.12 * volume, 0.06 * volume], ["fade", "l", 0.004, duration, duration - 0.01],
                     start=start)


def _bass(kit, note, start, duration, volume):
    f = midi(note)
    return kit.synth(duration, [["sine", f], ["triangle", f]], [0.7 * volume, 0.3 * volume],
                     ["fade", "h", 0.05, duration, duration * 0.5], start=start)


# --- town_night: D minor, 96 bpm, four chords of two bars (20 s) ----------

_TOWN_CHORDS = [  # (bass, pad notes, arpeggio notes)
    (38, [50, 53, 57, 60, 64], [62, 65, 69, 72, 76]),
    (34, [46, 50, 53, 57], [58, 62, 65, 69, 74]),
    (31, [43, 46, 50, 53, 57], [55, 58, 62, 65, 69]),
    (33, [45, 50, 52, 55], [57, 62, 64, 67, 69]),
]
_TOWN_PATTERN = [0, 2, 4, 2, 1, 3, 4, 3, 0, 2, 3, 4, 3, 2, 1, 2]


def town_night(kit):
    eighth, segment = 0.3125, 5.0

    def one_pass(offset):
        parts = []
        for c, (bass, pad, arp) in enumerate(_TOWN_CHORDS):
            t0 = offset + c * segment
            parts += [_pad(kit, n, t0, segment + 0.6, 1.2, 1.6, 900, 0.05) for n in pad]
            parts.append(_bass(kit, bass, t0, segment, 0.35))
            for i, k in enumerate(_TOWN_PATTERN):
                loud = 0.22 if i % 4 == 0 else 0.15
                parts.append(_pluck(kit, arp[k], t0 + i * eighth, 0.9, loud))
        return parts

    looped = kit.loop(one_pass, len(_TOWN_CHORDS) * segment, ["reverb", 55, 50, 90])
    return kit.process(looped, ["gain", "-n", LEVEL])


# --- river_mist: E aeolian, slow 3/4, bells over a breathing drone (18 s) ---

_RIVER_CHORDS = [[52, 55, 59, 66], [48, 52, 55, 59], [50, 54, 57, 62],
                 [52, 55, 59, 64], [48, 55, 60, 64], [47, 54, 59, 62]]
_RIVER_BELLS = [(0.0, 83), (1.0, 79), (2.0, 78), (4.5, 76), (6.0, 79), (7.0, 81), (8.0, 83),
                (10.5, 86), (12.0, 83), (13.0, 81), (14.0, 79), (16.5, 78)]


def river_mist(kit):
    bar = 3.0

    def one_pass(offset):
        parts = []
        for b, chord in enumerate(_RIVER_CHORDS):
            t0 = offset + b * bar
            parts += [_pad(kit, n, t0, bar + 1.2, 1.4, 1.8, 650, 0.06) for n in chord]
            parts.append(_bass(kit, 40, t0, bar + 0.8, 0.3))
        parts += [_bell(kit, n, offset + t, 2.6, 0.35) for t, n in _RIVER_BELLS]
        return parts

    looped = kit.loop(one_pass, len(_RIVER_CHORDS) * bar, ["reverb", 80, 40, 100, 100, 30])
    return kit.process(looped, ["gain", "-n", LEVEL])


# --- lantern_theme: A minor; a slow bell intro, then a quick arpeggio loop --

_THEME_BARS = [  # (bass, arpeggio notes) one bar of 2 s each
    (45, [57, 60, 64, 69]), (41, [53, 57, 60, 65]), (48, [55, 60, 64, 67]),
    (43, [55, 59, 62, 67]), (45, [57, 60, 64, 69]), (40, [56, 59, 62, 68]),
]


def _theme_intro(kit):
    parts = [_pad(kit, n, 0.0, 4.2, 1.5, 1.6, 1200, 0.05) for n in (45, 52, 57, 60, 64, 71)]
    parts += [_bell(kit, n, 0.2 + i * 0.75, 2.4 - i * 0.3, 0.4) for i, n in enumerate((69, 72, 76, 81))]
    intro = kit.mix(parts, ["reverb", 60, 50, 90])
    return kit.process(intro, ["trim", "0s", f"{INTRO_SECONDS * RATE}s", "fade", "h", 0, INTRO_SECONDS, 1.0])


def _theme_body(kit):
    sixteenth, bar = 0.125, 2.0

    def one_pass(offset):
        parts = []
        for b, (bass, arp) in enumerate(_THEME_BARS):
            t0 = offset + b * bar
            run = arp + [n + 12 for n in arp]
            order = list(range(8)) + list(range(7, -1, -1))
            for i, k in enumerate(order):
                parts.append(_pluck(kit, run[k], t0 + i * sixteenth, 0.45, 0.2 if i % 4 == 0 else 0.13))
            for beat in range(4):
                parts.append(_bass(kit, bass, t0 + beat * 0.5, 0.45, 0.3 if beat % 2 == 0 else 0.2))
            parts += [_pad(kit, n, t0, bar + 0.3, 0.3, 0.6, 1000, 0.03) for n in arp[:3]]
        return parts

    return kit.loop(one_pass, len(_THEME_BARS) * bar, ["reverb", 40, 50, 60])


def lantern_theme(kit):
    body = _theme_body(kit)
    # The intro's last second fades in the end of the loop body, so the step
    # from intro to body is the same seamless join as body end to body start.
    lead_in = kit.process(body, ["trim", f"{(BODY_SECONDS - 1) * RATE}s", f"{RATE}s",
                                 "fade", "h", 1, "pad", INTRO_SECONDS - 1])
    intro = kit.mix([_theme_intro(kit), lead_in])
    whole = kit.concat([intro, body])
    return kit.process(whole, ["gain", "-n", LEVEL])


MUSIC = {
    "town_night.ogg": town_night,
    "river_mist.ogg": river_mist,
    "lantern_theme.ogg": lantern_theme,
}

# Stream comments per file: the loop points, in samples.
COMMENTS = {
    "lantern_theme.ogg": [f"LOOPSTART={INTRO_SECONDS * RATE}", f"LOOPLENGTH={BODY_SECONDS * RATE}"],
}
