#!/usr/bin/env python3
"""Sets each sound's top-level "volume" so it meets the loudness contract the sound tests
check (docs/sounds.md): measures with `tinsel sound --report`, scales, measures again.

    scripts/level_sounds.py build/tinsel
"""
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_sounds import AUDIO, dump  # noqa: E402

# Momentary maximum (integrated for music) each kind of sound is levelled to, LUFS.
MUSIC = -25.5
TARGETS = {"win": -17.5, "no": -20.85, "tap": -21.3, "effect": -19.0}
WINS = {"Win_Sound1", "Win_Sound2", "Win_Sound3", "Win_Sound4", "Win_Sound5", "s_win", "s_win2"}
NOS = {"No_Sound", "s_lose"}
TAPS = {"Button1", "Button2", "Button3", "Button4", "Button5", "Click", "s_btn", "s_serve", "Down_Sound", "Up_Sound"}


def target(name, music):
    if music:
        return MUSIC
    kind = "win" if name in WINS else "no" if name in NOS else "tap" if name in TAPS else "effect"
    return TARGETS[kind]


def report(tinsel):
    out = subprocess.run([tinsel, "sound", "--report"], check=True, capture_output=True, text=True).stdout
    rows = {}
    for line in out.splitlines()[1:]:
        f = line.split()
        music = f[1] == "music"
        rows[f[0]] = (music, float(f[6]) if music else float(f[5]))
    return rows


def rescale(name, gain):
    path = os.path.join(AUDIO, name + ".json")
    with open(path) as f:
        d = json.load(f)
    v = d.get("volume", 0.4) * gain
    if v > 1.0:
        # past full gain: lift the parts instead
        parts = d["segments"] if "segments" in d else d["tune"]["voices"]
        for p in parts:
            p["volume"] = round(p.get("volume", 1.0) * v, 4)
        v = 1.0
    d["volume"] = round(v, 4)
    with open(path, "w") as f:
        f.write(dump(d))


def main():
    tinsel = sys.argv[1] if len(sys.argv) > 1 else "build/tinsel"
    for _ in range(4):
        worst = 0.0
        for name, (music, level) in report(tinsel).items():
            miss = target(name, music) - level
            worst = max(worst, abs(miss))
            if abs(miss) > 0.1:
                rescale(name, 10 ** (miss / 20))
        if worst <= 0.15:
            break


if __name__ == "__main__":
    main()
