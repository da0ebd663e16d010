"""Voice-like cues: a buzzy pitched source shaped by two vowel formants.

No words, just the rise and fall of two syllables in each speaker's range.
"""

# Vowel formants (Hz): first, second.
VOWEL_A = (820, 1300)
VOWEL_I = (320, 2400)
VOWEL_O = (520, 900)


def _syllable(kit, duration, pitch, vowel, start, loudness=1.0):
    """pitch: a fixed frequency or an "f1-f2" glide."""
    source = kit.synth(duration, [["sawtooth", pitch], ["sine", pitch]], [0.6, 0.4],
                       ["fade", "h", 0.03, duration, duration * 0.45, "tremolo", 5.5, 12])
    first, second = vowel
    formants = [kit.process(source, ["bandpass", first, "2q", "vol", 1.0 * loudness]),
                kit.process(source, ["bandpass", second, "3q", "vol", 0.6 * loudness])]
    return kit.mix(formants, ["pad", f"{start:.4f}"])


def akari(kit):
    # Bright and quick: "a-ka?" rising at the end.
    parts = [_syllable(kit, 0.2, "330-350", VOWEL_A, 0.0),
             _syllable(kit, 0.36, "370-470", VOWEL_A, 0.22, 0.9)]
    return kit.mix(parts, ["pad", 0, 0.12, "reverb", 15, 60, 20, "gain", "-n", -3])


def kiri(kit):
    # Low and even: "ki-ri", falling slightly.
    parts = [_syllable(kit, 0.26, "150-145", VOWEL_I, 0.0),
             _syllable(kit, 0.42, "140-118", VOWEL_O, 0.3, 0.9)]
    return kit.mix(parts, ["pad", 0, 0.12, "reverb", 15, 60, 20, "gain", "-n", -3])


VOICES = {
    "akari_01.ogg": akari,
    "kiri_01.ogg": kiri,
}
