#!/usr/bin/env python3
"""Writes data/audio/<clip>.wav for every sound clip the game's data names: tones and noise
bursts made here, nothing downloaded. The clip names are found in the scene files and the
settings under the field names that the C++ code declares as engine::AudioClip.

Usage: scripts/gen_audio.py [--check]   (--check: fail when a file is missing or stale)"""
import glob
import hashlib
import json
import math
import os
import random
import re
import struct
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RATE = 22050
CLIP_FIELD = re.compile(r"engine::AudioClip>?\s+(\w+)\s*[;={]")
PLAIN_NAME = re.compile(r"^[A-Za-z0-9_\-][A-Za-z0-9_.\-]*$")
MODEL_CLIP_TYPES = {"ModelAnimation"}


def clip_fields():
    fields = {"clip"}  # AudioSource's own
    for header in glob.glob(os.path.join(ROOT, "game", "**", "*.h"), recursive=True) + \
            glob.glob(os.path.join(ROOT, "kit", "**", "*.h"), recursive=True):
        with open(header, encoding="utf-8") as f:
            fields.update(CLIP_FIELD.findall(f.read()))
    return fields


def clip_names(fields):
    names = set()

    def walk(node):
        if isinstance(node, dict):
            # A model's clock names the model's clips (animations), not sounds.
            skip = {"clip"} if node.get("type") in MODEL_CLIP_TYPES else set()
            for key, value in node.items():
                if key in fields and key not in skip:
                    values = value if isinstance(value, list) else [value]
                    names.update(v for v in values if isinstance(v, str) and v)
                walk(value)
        elif isinstance(node, list):
            for item in node:
                walk(item)

    files = glob.glob(os.path.join(ROOT, "data", "scenes", "*.json"))
    files.append(os.path.join(ROOT, "data", "settings.json"))
    for path in files:
        with open(path, encoding="utf-8") as f:
            walk(json.load(f))
    bad = sorted(n for n in names if not PLAIN_NAME.match(n))
    if bad:
        sys.exit(f"gen_audio: clip names that are not plain file names: {bad}")
    return sorted(names)


def envelope(i, n, attack=0.01, release=0.2):
    t = i / RATE
    end = (n - i) / RATE
    return min(1.0, t / attack if attack else 1.0, end / release if release else 1.0)


def tone(freq, seconds, volume=0.5, sweep=0.0, release=0.2):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = freq * (1 + sweep * i / n)
        phase += 2 * math.pi * f / RATE
        out.append(volume * math.sin(phase) * envelope(i, n, release=release))
    return out


def noise(seconds, volume, decay, rng, smooth=0.0):
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(volume * last * math.exp(-decay * i / RATE) * envelope(i, n, 0.002, 0.05))
    return out


def sequence(notes, step, volume=0.4):
    out = []
    for freq in notes:
        out += tone(freq, step, volume, release=step / 2)
    return out


# The themes: a chord progression over a bass line and a drum kit, rendered into a buffer
# of whole bars whose ends wrap round (a note ringing past the end sounds at the start), so
# the clip loops without a seam.
NOTE_A4 = 440.0


def pitch(semitones_from_a4):
    return NOTE_A4 * 2 ** (semitones_from_a4 / 12)


def wavetable(partials, size=2048):
    peak = sum(abs(a) for a in partials)
    return [sum(a * math.sin(2 * math.pi * (k + 1) * i / size) for k, a in enumerate(partials))
            / peak for i in range(size)]


TIMBRES = {
    "pad": wavetable([1, 0.5, 0.3, 0.15, 0.08]),
    "pluck": wavetable([1, 0.6, 0.25, 0.15, 0.1, 0.05]),
    "bass": wavetable([1, 0.45, 0.12]),
    "lead": wavetable([1, 0.3, 0.2, 0.05]),
}


class Score:
    """A loop of `beats` beats of `beat` samples; everything added wraps round its end."""

    def __init__(self, beats, beat):
        self.beat = beat
        self.out = [0.0] * (beats * beat)

    def add(self, start, samples):
        n = len(self.out)
        out = self.out
        for i, v in enumerate(samples):
            out[(start + i) % n] += v

    def note(self, at_beat, beats, freq, volume, timbre, attack=0.01, decay=0.0,
             release=0.1):
        # A table-lookup voice: linear attack, exponential decay (0: held), linear release.
        table = TIMBRES[timbre]
        size = len(table)
        hold = int(beats * self.beat)
        tail = int(release * RATE)
        step = freq * size / RATE
        rise = max(1, int(attack * RATE))
        fall = math.exp(-decay / RATE) if decay else 1.0
        samples, phase, level = [], 0.0, 1.0
        for i in range(hold + tail):
            env = min(1.0, i / rise) * level
            if i >= hold:
                env *= 1 - (i - hold) / tail
            samples.append(volume * env * table[int(phase) % size])
            phase += step
            level *= fall
        self.add(int(at_beat * self.beat), samples)

    def kick(self, at_beat, volume):
        samples, phase = [], 0.0
        for i in range(int(0.3 * RATE)):
            t = i / RATE
            phase += 2 * math.pi * (45 + 75 * math.exp(-t * 30)) / RATE
            samples.append(volume * math.sin(phase) * math.exp(-t * 12) * min(1.0, i / 40))
        self.add(int(at_beat * self.beat), samples)

    def hit(self, at_beat, sound, volume):
        self.add(int(at_beat * self.beat), [volume * v for v in sound])

    def normalised(self, peak):
        loudest = max(abs(v) for v in self.out) or 1.0
        return [v * peak / loudest for v in self.out]


def chord_tones(root, minor):
    return [root, root + (3 if minor else 4), root + 7]


def snare_sound(rng):
    return mix(tone(190, 0.12, 0.5, sweep=-0.3, release=0.1), noise(0.2, 0.8, 18, rng, smooth=0.3))


def hat_sound(rng):
    # Bright noise: each value less its neighbour, so only the top of the band is left.
    raw = noise(0.05, 1.0, 60, rng)
    return [b - a for a, b in zip([0.0] + raw, raw)]


def menu_theme(rng, repeats=1):
    # Calm and open: C, A minor, F, G, two bars each, at 86 beats a minute; a soft pad, an
    # arpeggio of plucked eighths, the bass on the first and third beats, a light kit.
    # `repeats` lays the loop out so many times over: the tests hear it played round.
    score = Score(32 * repeats, int(0.7 * RATE))
    hats = [hat_sound(rng) for _ in range(4)]
    progression = [(-9, False), (-12, True), (-16, False), (-14, False)]  # C4 Am F G
    for bar in range(8 * repeats):
        root, minor = progression[bar // 2 % 4]
        tones = chord_tones(root, minor)
        first = bar * 4
        for t in tones:
            score.note(first, 4, pitch(t), 0.14, "pad", attack=0.4, release=0.5)
        arpeggio = tones + [tones[0] + 12, tones[2] + 12, tones[1] + 12, tones[2], tones[1]]
        for k, t in enumerate(arpeggio):
            score.note(first + k * 0.5, 0.5, pitch(t + 12), 0.16, "pluck", decay=5,
                       release=0.25)
        for beat in (0, 2):
            score.note(first + beat, 1.8, pitch(root - 12), 0.3, "bass", decay=1.5,
                       release=0.2)
        score.kick(first, 0.35)
        score.kick(first + 2.5, 0.2)
        for k in range(4):
            score.hit(first + k + 0.5, hats[k], 0.12)
    return score.normalised(0.6)


def mission_theme(rng, repeats=1):
    # Driving: A minor, F, C, G, two bars each and twice over at 120 beats a minute; eighth
    # notes in the bass, stabbed chords, a lead line the second time round, kick on every
    # beat, snare on two and four, hats on the eighths.
    score = Score(64 * repeats, int(0.5 * RATE))
    hats = [hat_sound(rng) for _ in range(8)]
    snares = [snare_sound(rng) for _ in range(2)]
    progression = [(-12, True), (-16, False), (-9, False), (-14, False)]  # A3 F C G
    lead = [0, 3, 7, 5, 3, 2, 0, -2]
    for bar in range(16 * repeats):
        root, minor = progression[(bar // 2) % 4]
        tones = chord_tones(root, minor)
        first = bar * 4
        for beat in (0, 1.5, 3):
            for t in tones:
                score.note(first + beat, 0.4, pitch(t + 12), 0.07, "pad", attack=0.01,
                           decay=3, release=0.15)
        for k in range(8):
            octave = 12 if k % 4 == 3 else 0
            score.note(first + k * 0.5, 0.45, pitch(root - 12 + octave), 0.26, "bass",
                       decay=4, release=0.05)
        if bar % 16 >= 8:
            for k in range(2):
                step = lead[(2 * bar + k) % len(lead)]
                score.note(first + k * 2, 1.8, pitch(root + 12 + step), 0.12, "lead",
                           attack=0.03, decay=0.8, release=0.3)
        for beat in range(4):
            score.kick(first + beat, 0.45)
        for k, beat in enumerate((1, 3)):
            score.hit(first + beat, snares[k], 0.3)
        for k in range(8):
            score.hit(first + k * 0.5, hats[k], 0.1 if k % 2 else 0.06)
    return score.normalised(0.65)


def mix(*parts):
    out = [0.0] * max(len(p) for p in parts)
    for part in parts:
        for i, v in enumerate(part):
            out[i] += v
    return out


def gunshot(rng):
    # A rifle report: a sharp crack of bright noise, a falling low thump, and the echo's
    # darker noise tail.
    crack = noise(0.08, 0.9, 45, rng, smooth=0.1)
    thump = tone(110, 0.35, 0.5, sweep=-0.6, release=0.3)
    tail = noise(0.9, 0.35, 4, rng, smooth=0.85)
    return mix(crack, thump, tail)


def report(rng, crack_decay, thump_freq, tail_seconds, volume=1.0):
    # A gun's report from its parts: how sharp the crack, how deep the thump, how long the echo.
    crack = noise(0.06, 0.9 * volume, crack_decay, rng, smooth=0.15)
    thump = tone(thump_freq, 0.25, 0.45 * volume, sweep=-0.6, release=0.2)
    tail = noise(tail_seconds, 0.3 * volume, 5, rng, smooth=0.88)
    return mix(crack, thump, tail)


def chopped(base, rate, depth):
    # A loop's amplitude beating `rate` times a second (rotor blades); whole beats only.
    return [v * (1 - depth + depth * (0.5 + 0.5 * math.cos(2 * math.pi * rate * i / RATE)))
            for i, v in enumerate(base)]


def steady_noise(seconds, volume, rng, smooth):
    # Noise with no envelope, for loops: it starts and ends at full level.
    out, last = [], 0.0
    for _ in range(int(seconds * RATE)):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(volume * last)
    return out


def hum(freqs, seconds, volume):
    # Whole cycles of each partial over `seconds`, so the loop closes without a click.
    n = int(seconds * RATE)
    whole = [round(f * seconds) / seconds for f in freqs]
    return [volume * sum(math.sin(2 * math.pi * f * i / RATE) / (k + 1)
                         for k, f in enumerate(whole)) / len(whole) for i in range(n)]


# The sounds of play named for what they are, each made to its own recipe.
RECIPES = {
    "rifle_shot": lambda rng: report(rng, 60, 130, 0.6),
    "enemy_shot": lambda rng: report(rng, 35, 95, 0.5, 0.8),
    "rocket_launch": lambda rng: mix(tone(70, 0.4, 0.6, sweep=-0.5, release=0.3),
                                     noise(1.0, 0.5, 2.5, rng, smooth=0.75)),
    "impact_dust": lambda rng: noise(0.15, 0.6, 25, rng, smooth=0.5),
    "impact_metal": lambda rng: mix(tone(2300, 0.2, 0.3, sweep=-0.1, release=0.18),
                                    tone(3400, 0.12, 0.15, release=0.1),
                                    noise(0.05, 0.5, 60, rng, smooth=0.1)),
    "impact_flesh": lambda rng: mix(tone(90, 0.12, 0.5, sweep=-0.4, release=0.1),
                                    noise(0.1, 0.4, 30, rng, smooth=0.8)),
    # The magazine out, the new one in, the bolt: three clicks of falling pitch.
    "reload": lambda rng: [v for part in (
        tone(1800, 0.05, 0.35, release=0.03), [0.0] * int(0.25 * RATE),
        mix(tone(1300, 0.06, 0.4, release=0.04), noise(0.04, 0.3, 50, rng, smooth=0.3)),
        [0.0] * int(0.2 * RATE), mix(tone(900, 0.08, 0.45, sweep=-0.2, release=0.05),
                                     noise(0.06, 0.4, 40, rng, smooth=0.2))) for v in part],
    # A deep boom under a long rumble, louder and longer than the game's flat explosion.
    "explosion_blast": lambda rng: mix(tone(55, 0.9, 0.5, sweep=-0.5, release=0.6),
                                       noise(0.12, 0.6, 20, rng, smooth=0.3),
                                       noise(1.6, 0.45, 2.2, rng, smooth=0.92)),
    # The HUD's answers: a short tick for a hit, a bright two-note ding for a kill, a dull
    # thud with a breath of noise when the player is hit.
    "hit_confirm": lambda rng: tone(2600, 0.04, 0.3, release=0.03),
    "kill_confirm": lambda rng: tone(1320, 0.07, 0.3, release=0.04) + tone(1980, 0.16, 0.3,
                                                                            release=0.12),
    "player_hurt": lambda rng: mix(tone(80, 0.22, 0.55, sweep=-0.3, release=0.15),
                                   noise(0.18, 0.3, 12, rng, smooth=0.85)),
    "footstep": lambda rng: mix(noise(0.09, 0.5, 40, rng, smooth=0.7),
                                tone(70, 0.06, 0.3, release=0.05)),
    "helicopter_rotor": lambda rng: chopped(mix(steady_noise(2.0, 0.45, rng, 0.9),
                                                hum([22, 44], 2.0, 0.3)), 11, 0.8),
    "vehicle_engine": lambda rng: mix(hum([38, 76, 114, 152], 2.0, 0.55),
                                      steady_noise(2.0, 0.12, rng, 0.95)),
}


def theme(name, repeats=1):
    """The theme a music clip plays, laid out `repeats` times over."""
    rng = random.Random(int(hashlib.sha256(name.encode()).hexdigest()[:8], 16))
    return (menu_theme if "menu" in name.lower() else mission_theme)(rng, repeats)


def synthesize(name):
    rng = random.Random(int(hashlib.sha256(name.encode()).hexdigest()[:8], 16))
    lower = name.lower()
    if name in RECIPES:
        return RECIPES[name](rng)
    if "music" in lower:
        return theme(name)
    if "click" in lower or "button" in lower:
        return tone(1200, 0.06, 0.4, sweep=-0.3, release=0.03)
    if "shot" in lower:
        return gunshot(rng)
    if "exp" in lower or "hit" in lower:
        return noise(0.6 if "exp" in lower else 0.3, 0.8, 7, rng, smooth=0.6)
    if "whoosh" in lower:
        return noise(0.5, 0.5, 3, rng, smooth=0.9)
    if "complete" in lower:
        return sequence([523, 659, 784, 1047], 0.15)
    if "fail" in lower:
        return sequence([392, 330, 262, 196], 0.2)
    return tone(300 + rng.randrange(600), 0.25, 0.4)


def wav_bytes(samples):
    frames = b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32767)) for s in samples)
    return frames


def write(path, samples):
    tmp = path + ".part"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(wav_bytes(samples))
    os.replace(tmp, path)


def main():
    check = "--check" in sys.argv[1:]
    folder = os.path.join(ROOT, "data", "audio")
    os.makedirs(folder, exist_ok=True)
    stale = []
    for name in clip_names(clip_fields()):
        path = os.path.join(folder, name + ".wav")
        samples = synthesize(name)
        if check:
            expected = wav_bytes(samples)
            try:
                with wave.open(path, "rb") as w:
                    same = w.readframes(w.getnframes()) == expected
            except (OSError, wave.Error):
                same = False
            if not same:
                stale.append(path)
            continue
        write(path, samples)
        print(f"gen_audio: {os.path.relpath(path, ROOT)} ({len(samples) / RATE:.2f} s)")
    if stale:
        sys.exit("gen_audio: missing or stale (run scripts/gen_audio.py): " + ", ".join(stale))


if __name__ == "__main__":
    main()
