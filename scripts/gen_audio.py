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


def synthesize(name):
    rng = random.Random(int(hashlib.sha256(name.encode()).hexdigest()[:8], 16))
    lower = name.lower()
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
