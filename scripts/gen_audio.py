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


def music(rng, root):
    # Four bars of a minor arpeggio over a drone; loops cleanly (starts and ends on silence).
    scale = [1, 1.2, 1.5, 1.8, 2.0]
    notes = [root * rng.choice(scale) for _ in range(16)]
    melody = sequence(notes, 0.25, 0.25)
    drone = tone(root / 2, len(melody) / RATE, 0.15, release=0.3)
    return [a + b for a, b in zip(melody, drone)]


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


def synthesize(name):
    rng = random.Random(int(hashlib.sha256(name.encode()).hexdigest()[:8], 16))
    lower = name.lower()
    if name in RECIPES:
        return RECIPES[name](rng)
    if "music" in lower:
        return music(rng, 220 if "menu" in lower else 165)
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
