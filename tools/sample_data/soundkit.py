"""Thin helpers over sox and oggenc: notes, mixes, seamless loops, encoding.

Every sox call runs in repeatable mode (fixed noise seeds) without dither,
and oggenc gets a fixed stream serial, so the output is byte-identical from
run to run.
"""

import os
import subprocess

RATE = 44100
HEADROOM = 0.3
_FLOAT = ["-r", str(RATE), "-e", "floating-point", "-b", "32"]


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def sox(*args):
    subprocess.run(["sox", "-R", "--no-dither", *map(str, args)], check=True)


class Session:
    """Owns a scratch folder and hands out fresh file names in it."""

    def __init__(self, scratch):
        self.scratch = scratch
        self.count = 0

    def name(self):
        self.count += 1
        return os.path.join(self.scratch, f"part{self.count:05d}.wav")

    def synth(self, duration, sources, weights=None, effects=(), start=0.0):
        """One mono sound from sox synth sources, e.g. ["sine", 440].

        sources: one sox synth source per partial, mixed with weights.
        start pads silence before it, for placing it in a mix.
        """
        # Every source starts 10 dB down: sox clips at full scale even in
        # float files, and mixes and reverb need the headroom. Each finished
        # sound is normalised at the end anyway.
        weights = [HEADROOM * w for w in (weights or [1.0] * len(sources))]
        path = self.name()
        # The null input carries one channel per source; remix sums them to mono.
        args = ["-r", RATE, "-c", len(sources), "-n", *_FLOAT, "-c", 1, path, "synth", duration]
        for source in sources:
            args += list(source)
        if len(sources) > 1:
            args += ["remix", ",".join(f"{i + 1}v{w}" for i, w in enumerate(weights))]
        else:
            args += ["vol", weights[0]]
        args += list(effects)
        if start > 0:
            args += ["pad", f"{start:.6f}"]
        sox(*args)
        return path

    def process(self, source, effects):
        path = self.name()
        sox(source, *_FLOAT, path, *effects)
        return path

    def mix(self, parts, effects=()):
        """Sums mono files (no level scaling), then applies effects.

        The effects run as a second pass: after a multi-input mix sox may not
        know the true length, which upsets length-relative effects (pad).
        """
        if len(parts) == 1:
            return self.process(parts[0], effects)
        path = self.name()
        args = ["-m"]
        for part in parts:
            args += ["-v", 1, part]
        sox(*args, *_FLOAT, path)
        return self.process(path, effects) if effects else path

    def concat(self, parts):
        path = self.name()
        sox(*parts, *_FLOAT, path)
        return path

    def loop(self, render, period, effects):
        """A seamless loop of `period` seconds.

        render(offset) returns the mono parts of one pass starting at offset.
        Two passes go through the effects (reverb and such) together and the
        second pass is kept: its start already holds the tails of the notes at
        the end, exactly what a player looping the file will hear.
        """
        both = self.mix(render(0.0) + render(period), ["pad", 0, period, *effects])
        return self.process(both, ["trim", f"{int(period * RATE)}s", f"{int(period * RATE)}s"])


def encode(wav, ogg, serial, quality=3, comments=()):
    """16-bit PCM, then Vorbis at the given quality; levels are left as they are.

    comments: "KEY=value" texts for the stream's comment header.
    """
    os.makedirs(os.path.dirname(ogg), exist_ok=True)
    pcm = wav[:-4] + "_pcm16.wav"
    sox(wav, "-b", "16", "-e", "signed-integer", pcm)
    tags = [arg for comment in comments for arg in ("-c", comment)]
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), *tags, "-o", ogg, pcm],
                   check=True)
