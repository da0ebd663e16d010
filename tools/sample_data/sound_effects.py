"""Short menu and battle sound effects, each well under a second."""

from soundkit import midi

# Peak level the effects are normalised to (dBFS); the cursor tick is softer.
LEVEL = -3


def cursor_move(kit):
    tick = kit.synth(0.05, [["sine", 2200], ["sine", 4400]], [0.8, 0.2], ["fade", "l", 0.002, 0.05, 0.046])
    return kit.process(tick, ["highpass", 400, "gain", "-n", -10])


def decision(kit):
    first = kit.synth(0.12, [["sine", midi(84)], ["triangle", midi(96)]], [0.7, 0.2],
                      ["fade", "q", 0.004, 0.12, 0.08])
    second = kit.synth(0.34, [["sine", midi(91)], ["triangle", midi(103)]], [0.7, 0.2],
                       ["fade", "l", 0.004, 0.34, 0.3], start=0.085)
    return kit.mix([first, second], ["pad", 0, 0.15, "reverb", 20, 50, 30, "gain", "-n", LEVEL])


def cancel(kit):
    blip = kit.synth(0.2, [["triangle", "520-260"], ["sine", "1040-520"]], [0.8, 0.15], ["fade", "q", 0.003, 0.2, 0.12])
    return kit.process(blip, ["lowpass", 3000, "gain", "-n", LEVEL])


def stopping(kit):
    brake = kit.synth(0.32, [["sawtooth", "340-70"], ["sine", "170-45"]], [0.35, 0.7], ["fade", "q", 0.005, 0.32, 0.2])
    knock = kit.synth(0.08, [["sine", 90]], effects=["fade", "l", 0, 0.08, 0.075], start=0.3)
    return kit.mix([brake, knock], ["lowpass", 1400, "gain", "-n", LEVEL])


def finish(kit):
    notes = [72, 76, 79, 84]
    parts = [kit.synth(0.3, [["pluck", midi(n)], ["sine", midi(n)]], [0.6, 0.4], ["fade", "q", 0.003, 0.3, 0.2],
                       start=i * 0.075) for i, n in enumerate(notes)]
    parts.append(kit.synth(0.55, [["pluck", midi(84)], ["sine", midi(88)], ["sine", midi(91)]], [0.5, 0.3, 0.25],
                           ["fade", "l", 0.004, 0.55, 0.45], start=0.3))
    return kit.mix(parts, ["pad", 0, 0.05, "reverb", 30, 50, 40, "fade", "t", 0, 0.9, 0.15, "gain", "-n", LEVEL])


def step(kit):
    body = kit.synth(0.14, [["brownnoise"]], effects=["lowpass", 380, "fade", "l", 0.002, 0.14, 0.13])
    thump = kit.synth(0.1, [["sine", "110-60"]], effects=["fade", "l", 0.001, 0.1, 0.095])
    return kit.mix([body, thump], ["gain", "-n", LEVEL - 2])


def guard_stand(kit):
    # Inharmonic partials ring like struck metal; a noise click starts them.
    ring = kit.synth(0.6, [["sine", 1230], ["sine", 1876], ["sine", 2654], ["sine", 3422]], [0.5, 0.3, 0.2, 0.12],
                     ["fade", "l", 0.001, 0.6, 0.58])
    click = kit.synth(0.03, [["whitenoise"]], effects=["highpass", 2000, "fade", "l", 0, 0.03, 0.028])
    return kit.mix([ring, click], ["pad", 0, 0.1, "reverb", 25, 40, 30, "gain", "-n", LEVEL - 1])


def dodge(kit):
    # Band-passed noise whose pitch is bent up then down: a passing whoosh.
    air = kit.synth(0.42, [["pinknoise"]], effects=["bandpass", 900, "1.2q", "bend", "0,900,0.2", "0,-900,0.2",
                                                      "fade", "h", 0.16, 0.42, 0.22])
    return kit.process(air, ["gain", "-n", LEVEL - 1])


def critical_hit(kit):
    boom = kit.synth(0.45, [["sine", "80-36"]], effects=["fade", "l", 0.001, 0.45, 0.42])
    crack = kit.synth(0.09, [["whitenoise"]], effects=["lowpass", 4000, "fade", "l", 0, 0.09, 0.085])
    ping = kit.synth(0.16, [["square", 1250], ["sine", 2470]], [0.25, 0.4], ["fade", "l", 0, 0.16, 0.15])
    return kit.mix([boom, crack, ping], ["overdrive", 6, "pad", 0, 0.15, "reverb", 20, 50, 20, "gain", "-n", LEVEL])


def slash(kit):
    # A fast high noise sweep: a blade cutting the air.
    air = kit.synth(0.22, [["whitenoise"]], effects=["bandpass", 3200, "0.8q", "bend", "0,600,0.1",
                                                    "fade", "l", 0.005, 0.22, 0.16])
    return kit.process(air, ["highpass", 900, "gain", "-n", LEVEL - 1])


def hit(kit):
    thud = kit.synth(0.18, [["sine", "160-70"]], effects=["fade", "l", 0.001, 0.18, 0.17])
    smack = kit.synth(0.05, [["pinknoise"]], effects=["lowpass", 2500, "fade", "l", 0, 0.05, 0.048])
    return kit.mix([thud, smack], ["overdrive", 4, "gain", "-n", LEVEL])


def magic(kit):
    # A rising shimmer of detuned bells.
    notes = [79, 83, 86, 91]
    parts = [kit.synth(0.4, [["sine", midi(n)], ["sine", midi(n) * 2.01]], [0.6, 0.25],
                       ["fade", "q", 0.01, 0.4, 0.3], start=i * 0.05) for i, n in enumerate(notes)]
    return kit.mix(parts, ["pad", 0, 0.1, "reverb", 40, 50, 60, "gain", "-n", LEVEL - 2])


def heal(kit):
    notes = [72, 79, 84, 88]
    parts = [kit.synth(0.5, [["sine", midi(n)], ["triangle", midi(n)]], [0.6, 0.2],
                       ["fade", "q", 0.02, 0.5, 0.35], start=i * 0.09) for i, n in enumerate(notes)]
    return kit.mix(parts, ["pad", 0, 0.2, "reverb", 50, 50, 70, "gain", "-n", LEVEL - 2])


def breakdown(kit):
    crash = kit.synth(0.6, [["whitenoise"]], effects=["lowpass", 5000, "fade", "l", 0, 0.6, 0.58])
    drop = kit.synth(0.5, [["sawtooth", "600-80"], ["sine", "300-40"]], [0.3, 0.6], ["fade", "l", 0.002, 0.5, 0.45])
    return kit.mix([crash, drop], ["overdrive", 5, "pad", 0, 0.1, "reverb", 30, 50, 40, "gain", "-n", LEVEL])


def charge(kit):
    # A hum that climbs: the opponent gathering power.
    hum = kit.synth(0.7, [["sawtooth", "90-240"], ["sine", "180-480"]], [0.35, 0.5],
                    ["tremolo", 14, 60, "fade", "q", 0.05, 0.7, 0.2])
    return kit.process(hum, ["lowpass", 1800, "gain", "-n", LEVEL - 2])


EFFECTS = {
    "CursorMove.ogg": cursor_move,
    "Decision.ogg": decision,
    "Cancel.ogg": cancel,
    "Stopping.ogg": stopping,
    "finish.ogg": finish,
    "step.ogg": step,
    "guardStand.ogg": guard_stand,
    "dodge.ogg": dodge,
    "criticalHit.ogg": critical_hit,
    "slash.ogg": slash,
    "hit.ogg": hit,
    "magic.ogg": magic,
    "heal.ogg": heal,
    "breakdown.ogg": breakdown,
    "charge.ogg": charge,
}
