#!/usr/bin/env python3
"""Writes the sound descriptions of content/audio/ that are built from instruments and tunes:
taps, wins, the soft "no"s, pours by material, chimes, and the three family tunes. Their
loudness is set afterwards by scripts/level_sounds.py; rerun both after a change here:

    scripts/make_sounds.py && scripts/level_sounds.py build/tinsel
"""
import json
import os
import random

AUDIO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")


def write(name, description):
    path = os.path.join(AUDIO, name + ".json")
    old = {}
    if os.path.exists(path):
        with open(path) as f:
            old = json.load(f)
    # The level is the leveller's: keep the one it found unless the sound is new.
    description.setdefault("volume", old.get("volume", 0.4))
    with open(path, "w") as f:
        f.write(dump(description))


def dump(d):
    """One segment or voice a line: readable and short in a diff."""
    out = ["{"]
    keys = [k for k in d if k not in ("segments", "tune")]
    for k in keys:
        out.append(f' "{k}": {json.dumps(d[k])},')
    if "segments" in d:
        out.append(' "segments": [')
        out.append(",\n".join("  " + json.dumps(s) for s in d["segments"]))
        out.append(" ]")
    else:
        t = d["tune"]
        head = {k: v for k, v in t.items() if k != "voices"}
        out.append(' "tune": {' + ", ".join(f'"{k}": {json.dumps(v)}' for k, v in head.items()) + ', "voices": [')
        out.append(",\n".join("  " + json.dumps(v) for v in t["voices"]))
        out.append(" ]}")
    out.append("}")
    return "\n".join(out) + "\n"


def seg(instrument, note, at, duration, volume=1.0, **more):
    s = {"instrument": instrument, "note": note, "at": round(at, 4), "duration": duration, "volume": volume}
    s.update(more)
    return s


# Taps: a woodblock "tock" on a note of G major pentatonic, with a soft glockenspiel shimmer.
def tap(note, shimmer=None, length=0.2):
    # a little longer ring than a real block: a tap this short would read quiet and sound thin
    segments = [seg("woodblock", note, 0, length, ring=0.22)]
    if shimmer:
        segments.append(seg("glockenspiel", shimmer, 0.005, 0.45, 0.3, ring=0.4))
    return {"segments": segments}


TAPS = {
    "Button1": tap("G5", "G6"), "Button2": tap("A5", "A6"), "Button3": tap("B5", "B6"),
    "Button4": tap("D6", "D7"), "Button5": tap("E6", "E7"),
    "Click": tap("D6", "D7", length=0.1), "s_btn": tap("G5", "D7"), "s_serve": tap("B5", "G6"),
    "Down_Sound": {"segments": [seg("woodblock", "D5", 0, 0.2, ring=0.22), seg("pluck", "G4", 0.01, 0.2, 0.35, ring=0.2)]},
    "Up_Sound": {"segments": [seg("pluck", "B4", 0, 0.15, 0.5, ring=0.18), seg("woodblock", "G5", 0.04, 0.2, ring=0.22)]},
}


# Wins: glockenspiel and celesta arpeggios in G major over a bell, jingles on top.
def win(notes, step, last_ring=1.5, bell=None, jingle=True, lead="glockenspiel"):
    segments = []
    for i, n in enumerate(notes):
        last = i == len(notes) - 1
        segments.append(seg(lead, n, i * step, (last_ring if last else 1.0) + 0.05, 1.0 if last else 0.85))
    end = (len(notes) - 1) * step
    if bell:
        segments.append(seg("bell", bell, end, 1.6, 0.55))
    if jingle:
        segments.append(seg("jingle", "D7", end, 0.35, 0.4, repeat=3, gap=0.03))
    return {"segments": segments}


WINS = {
    "Win_Sound1": win(["G5", "B5", "D6", "G6"], 0.09, bell="G4"),
    "Win_Sound2": win(["D5", "G5", "B5", "D6"], 0.09, bell="G4", lead="celesta"),
    "Win_Sound3": win(["G5", "A5", "B5", "D6", "G6"], 0.08, bell="D5"),
    "Win_Sound4": win(["B5", "B5", "D6", "G6"], 0.1, bell="B4", lead="celesta"),
    "Win_Sound5": win(["D6", "B5", "G5", "D6", "G6"], 0.085, bell="G4"),
    "s_win": win(["G5", "B5", "D6", "G6", "B6"], 0.11, last_ring=1.6, bell="G4"),
    "s_win2": {"segments": [seg("music_box", n, i * 0.07, 0.9, 0.8) for i, n in
                            enumerate(["D6", "E6", "G6", "A6", "B6", "D7"])] +
               [seg("jingle", "D7", 0.0, 0.35, 0.35, repeat=4, gap=0.05)]},
}

# The soft "no"s: a falling pluck, low-passed, nothing sharp.
NOS = {
    "No_Sound": {"segments": [seg("pluck", "D5", 0, 0.18, 1.0, ring=0.25, lowpass=1800),
                              seg("pluck", "B4", 0.12, 0.3, 0.9, ring=0.3, lowpass=1500)]},
    "s_lose": {"segments": [seg("pluck", "D5", 0, 0.4, 1.0, ring=0.4, lowpass=1600),
                            seg("pluck", "B4", 0.26, 0.4, 0.9, ring=0.4, lowpass=1500),
                            seg("pluck", "G4", 0.52, 0.8, 0.85, ring=0.7, lowpass=1400)]},
}

# Chimes and calls, re-voiced on the new instruments (notes of G major).
CHIMES = {
    "Enter": {"segments": [seg("celesta", "G5", 0, 0.9), seg("celesta", "D6", 0.14, 1.2),
                           seg("jingle", "D7", 0.14, 0.35, 0.3, repeat=2, gap=0.04)]},
    "GB_Sound": {"segments": [seg("glockenspiel", n, i * 0.08, 0.9, 0.8) for i, n in
                              enumerate(["E6", "B6", "G6", "D7"])]},
    "St_Sound": {"segments": [seg("music_box", n, i * 0.1, 0.8, 0.8) for i, n in
                              enumerate(["A5", "E6", "C6", "G6"])]},
    "Oven_Sound": {"segments": [seg("bell", "E6", 0, 0.9, 0.8, ring=0.8), seg("bell", "E6", 0.35, 1.0, 0.8, ring=0.9)]},
    "s_coin": {"segments": [seg("glockenspiel", "B6", 0, 0.2, 0.8, ring=0.15), seg("glockenspiel", "E7", 0.07, 0.6, 1.0, ring=0.5)]},
    "s_heart": {"segments": [seg("celesta", "A5", 0, 0.3, 0.9, ring=0.3), seg("celesta", "E6", 0.1, 0.6)]},
    "s_match": {"segments": [seg("glockenspiel", "G6", 0, 0.6, 1.0, ring=0.5), seg("glockenspiel", "D7", 0.06, 0.6, 0.6, ring=0.5)]},
    "s_order": {"segments": [seg("pluck", "D5", 0, 0.15), seg("pluck", "G5", 0.1, 0.3)]},
    "s_ready": {"segments": [seg("bell", "E6", 0, 0.3, 1.0, ring=0.25), seg("bell", "E6", 0.15, 0.5, 1.0, ring=0.4)]},
    "s_customer_come": {"segments": [seg("pluck", "G4", 0, 0.2, 1.0, ring=0.25),
                                     seg("pluck", "C5", 0.12, 0.3, 1.0, ring=0.3)]},
    "Bottle_Sound": {"segments": [seg("glockenspiel", "C7", 0, 0.35, 0.7, ring=0.3),
                                  seg("glockenspiel", "E7", 0.06, 0.4, 0.6, ring=0.35),
                                  seg("woodblock", "C5", 0.2, 0.12, 0.8)]},
}


# Pours by what is poured. Each is a bed of filtered noise for the stream and a scatter of
# bubbles or grains; the material decides the filters, the flutter and what the bits are.
MATERIALS = {
    # water, milk: bright stream, quick high rising bubbles
    "thin": dict(low=2600, high=350, flutter=(11, 0.35), bed=0.32, bits=16, bit=("sine", 650, 1500, 0.06, 1.9),
                 bit_volume=0.4),
    # lotion base, butter, cocoa butter, wax: dull, slow stream with a few big falling glops
    "thick": dict(low=900, high=300, flutter=(4, 0.5), bed=0.45, bits=6, bit=("triangle", 620, 340, 0.13, 0.6),
                  bit_volume=0.55),
    # oils: smooth glossy stream, slow sway, few soft slow bubbles
    "oil": dict(low=1500, high=320, flutter=(2.5, 0.25), bed=0.38, bits=5, bit=("sine", 420, 720, 0.16, 1.7),
                bit_volume=0.35),
    # powders: dry hiss and a rain of tiny grains, no bubbles
    "powder": dict(low=9000, high=3000, flutter=(23, 0.3), bed=0.3, bits=40, bit=("noise", 0, 0, 0.008, 1),
                   bit_volume=0.5),
}


def pour(material, length, seed, pitch=1.0):
    m = MATERIALS[material]
    rng = random.Random(seed)
    segments = [{"wave": "noise", "at": 0, "duration": length, "attack": 0.12, "release": min(0.35, length / 3),
                 "lowpass": m["low"], "highpass": m["high"], "volume": m["bed"],
                 "tremolo": {"rate": m["flutter"][0], "depth": m["flutter"][1]}}]
    wave, f0, f1, dur, spread = m["bit"]
    for i in range(m["bits"]):
        at = round(0.05 + (length - 0.3) * (i + rng.random() * 0.8) / m["bits"], 3)
        if wave == "noise":
            segments.append({"wave": "noise", "at": at, "duration": dur, "attack": 0.001, "release": 0.005,
                             "highpass": 2500, "lowpass": 9000, "volume": m["bit_volume"] * (0.5 + rng.random() * 0.5)})
            continue
        scale = pitch * (1 + (rng.random() - 0.5) * 0.5)
        segments.append({"wave": wave, "at": at, "freq": round(f0 * scale), "freq_end": round(f1 * scale),
                         "duration": dur, "attack": 0.004, "decay": dur * 0.7, "sustain": 0.25,
                         "release": dur * 0.3, "volume": m["bit_volume"], "overtones": [[2, 0.2]]})
    return {"segments": segments}


POURS = {
    "Water_Sound": pour("thin", 1.4, 1), "Jug1_Sound": pour("thin", 1.4, 2, 0.85),
    "Jug2_Sound": pour("thin", 1.4, 3, 0.75), "s_pour": pour("thin", 0.9, 4, 1.1),
    "Base_Sound": pour("thick", 1.4, 5), "Butter_Sound": pour("thick", 1.2, 6, 0.9),
    "CB_Sound": pour("thick", 1.4, 7, 1.1), "Wax_Sound": pour("thick", 1.2, 8, 0.85),
    "Bowl_Sound": pour("thick", 2.5, 9, 1.2),
    "Oil_Sound": pour("oil", 1.4, 10), "Coconut_Oil_Sound": pour("oil", 1.4, 11, 0.9),
    "Glycerine_Sound": pour("oil", 1.4, 12, 0.8),
    "Powder_Sound": pour("powder", 0.9, 13), "s_sause": pour("thick", 0.5, 14, 1.3),
}


# --- music ---------------------------------------------------------------------------------
# Melodies of public-domain carols, written out as (note, beats); all in G major.

def notes(text):
    out = []
    for word in text.split():
        n, b = word.split(":")
        out.append((n, float(b)))
    return out


JINGLE_VERSE = notes("""
D4:1 B4:1 A4:1 G4:1 D4:3 D4:0.5 D4:0.5 D4:1 B4:1 A4:1 G4:1 E4:4
E4:1 C5:1 B4:1 A4:1 F#4:4 D5:1 D5:1 C5:1 A4:1 B4:4
D4:1 B4:1 A4:1 G4:1 D4:4 D4:1 B4:1 A4:1 G4:1 E4:3 E4:1
E4:1 C5:1 B4:1 A4:1 D5:1 D5:1 D5:1 D5:1 E5:1 D5:1 C5:1 A4:1 G4:2 D5:2
""")
JINGLE_CHORUS = notes("""
B4:1 B4:1 B4:2 B4:1 B4:1 B4:2 B4:1 D5:1 G4:1.5 A4:0.5 B4:4
C5:1 C5:1 C5:1.5 C5:0.5 C5:1 B4:1 B4:1 B4:0.5 B4:0.5 B4:1 A4:1 A4:1 B4:1 A4:2 D5:2
B4:1 B4:1 B4:2 B4:1 B4:1 B4:2 B4:1 D5:1 G4:1.5 A4:0.5 B4:4
C5:1 C5:1 C5:1.5 C5:0.5 C5:1 B4:1 B4:1 B4:0.5 B4:0.5 D5:1 D5:1 C5:1 A4:1 G4:4
""")
# 3/4, from its pickup
CHRISTMAS_TREE = notes("""
D4:1 G4:1.5 G4:0.5 G4:1 A4:1 B4:1.5 B4:0.5 B4:2 B4:1 A4:1 B4:1 C5:2 F#4:1 A4:1 G4:2
D5:1 D5:1 B4:1 E5:1.5 D5:0.5 D5:1 C5:1 C5:2 C5:1 C5:1 A4:1 D5:1.5 C5:0.5 C5:1 B4:1 B4:2
D4:1 G4:1.5 G4:0.5 G4:1 A4:1 B4:1.5 B4:0.5 B4:2 B4:1 A4:1 B4:1 C5:2 F#4:1 A4:1 G4:3
""")
DECK_THE_HALLS = notes("""
D5:1.5 C5:0.5 B4:1 A4:1 G4:1 A4:1 B4:1 G4:1 A4:0.5 B4:0.5 C5:0.5 A4:0.5 B4:1.5 A4:0.5 G4:1 F#4:1 G4:2
D5:1.5 C5:0.5 B4:1 A4:1 G4:1 A4:1 B4:1 G4:1 A4:0.5 B4:0.5 C5:0.5 A4:0.5 B4:1.5 A4:0.5 G4:1 F#4:1 G4:2
A4:1.5 B4:0.5 C5:1 A4:1 B4:1.5 C5:0.5 D5:1 A4:1 B4:0.5 C5:0.5 D5:1 E5:0.5 F#5:0.5 G5:1 F#5:1 E5:1 D5:2
D5:1.5 C5:0.5 B4:1 A4:1 G4:1 A4:1 B4:1 G4:1 E5:0.5 E5:0.5 E5:0.5 E5:0.5 D5:1.5 C5:0.5 B4:1 A4:1 G4:2
""")
# 3/4, from its pickup
WE_WISH = notes("""
D4:1 G4:1 G4:0.5 A4:0.5 G4:0.5 F#4:0.5 E4:1 E4:1 E4:1 A4:1 A4:0.5 B4:0.5 A4:0.5 G4:0.5 F#4:1 D4:1 D4:1
B4:1 B4:0.5 C5:0.5 B4:0.5 A4:0.5 G4:1 E4:1 D4:0.5 D4:0.5 E4:1 A4:1 F#4:1 G4:2
D4:1 G4:1 G4:1 G4:1 F#4:2 F#4:1 G4:1 F#4:1 E4:1 D4:2 A4:1 B4:1 A4:1 G4:1 D5:1 D4:1 D4:0.5 D4:0.5
E4:1 A4:1 F#4:1 G4:2
""")
WENCESLAS = notes("""
G4:1 G4:1 G4:1 A4:1 G4:1 G4:1 D4:2 E4:1 D4:1 E4:1 F#4:1 G4:2 G4:2
G4:1 G4:1 G4:1 A4:1 G4:1 G4:1 D4:2 E4:1 D4:1 E4:1 F#4:1 G4:2 G4:2
D5:1 C5:1 B4:1 A4:1 B4:1 A4:1 G4:2 E4:1 D4:1 E4:1 F#4:1 G4:2 G4:2
D4:1 D4:1 E4:1 F#4:1 G4:1 G4:1 A4:2 D5:1 C5:1 B4:1 A4:1 G4:2 C5:2 G4:4
""")

# Chords of G major the harmoniser may choose (pitch classes), in order of preference.
CHORDS = [("G", [7, 11, 2]), ("D", [2, 6, 9]), ("C", [0, 4, 7]), ("Em", [4, 7, 11]), ("Am", [9, 0, 4])]
ROOT_NOTE = {"G": "G", "D": "D", "C": "C", "Em": "E", "Am": "A"}
PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch_class(note):
    pc = PC[note[0]]
    if "#" in note:
        pc += 1
    return pc % 12


def bars_of(melody, bar, pickup):
    """(start, beats) of each bar: a pickup first when the carol starts on one."""
    total = sum(b for _, b in melody)
    bars, t = [], 0.0
    if pickup:
        bars.append((0.0, pickup))
        t = pickup
    while t < total - 1e-9:
        bars.append((t, min(bar, total - t)))
        t += bar
    return bars


def chords_of(melody, bars):
    """One chord a bar: the one whose notes the melody holds longest (its downbeat counts double)."""
    weight = [[0.0] * len(CHORDS) for _ in bars]
    t = 0.0
    for n, b in melody:
        k = max(i for i, (start, _) in enumerate(bars) if start <= t + 1e-9)
        for ci, (_, pcs) in enumerate(CHORDS):
            if pitch_class(n) in pcs:
                weight[k][ci] += b * (2 if abs(t - bars[k][0]) < 1e-6 else 1)
        t += b
    chosen = [CHORDS[max(range(len(CHORDS)), key=lambda ci: (w[ci], -ci))][0] for w in weight]
    chosen[-1] = "G"
    return chosen


def voicing(chord, octave):
    pcs = dict(CHORDS)[chord]
    names = {0: "C", 2: "D", 4: "E", 6: "F#", 7: "G", 9: "A", 11: "B"}
    root = pcs[0]
    out = []
    for pc in pcs:
        o = octave + (1 if pc < root else 0)
        out.append(f"{names[pc]}{o}")
    return "+".join(out)


def arrange(sections, tempo, lead, counter, bell_every):
    """sections: [(melody, beats a bar, pickup beats)]. Lead and its octave-up shadow, a warm pad, a plucked
    bass with its octave above (what a phone can play), sleigh jingles and a bell on the bar."""
    voices = {"lead": [], "shadow": [], "pad": [], "bass": [], "bass_up": [], "jingle": [], "bell": []}
    for melody, bar, pickup in sections:
        bars = bars_of(melody, bar, pickup)
        chords = chords_of(melody, bars)
        voices["lead"] += [f"{n}:{b:g}" for n, b in melody]
        for k, (c, (_, length)) in enumerate(zip(chords, bars)):
            voices["pad"].append(f"{voicing(c, 3)}:{length:g}")
            root = ROOT_NOTE[c]
            if bar == 3:
                pattern = [(f"{root}2", 1), (f"{voicing(c, 3).split('+')[2]}", 1), (f"{voicing(c, 3).split('+')[1]}", 1)]
            else:
                fifth = voicing(c, 2).split("+")[2]
                pattern = [(f"{root}2", 2), (fifth, 2)]
            left = length
            for n, b in pattern:
                if left <= 0:
                    break
                voices["bass"].append(f"{n}:{min(b, left):g}")
                up = n[:-1] + str(int(n[-1]) + 1)
                voices["bass_up"].append(f"{up}:{min(b, left):g}")
                left -= b
            # jingles on the off-beats, a shake on the last beat of the bar
            for beat in range(int(length)):
                voices["jingle"].append("R:0.5")
                voices["jingle"].append("D7:0.5" if beat % 2 == 1 or bar == 3 else "A6:0.5")
            if length - int(length) > 0:
                voices["jingle"].append(f"R:{length - int(length):g}")
            if k % bell_every == 0:
                voices["bell"].append(f"{voicing(c, 5).split('+')[0]}:{length:g}")
            else:
                voices["bell"].append(f"R:{length:g}")
    # the counter-melody: the lead an octave up on a softer struck bar
    voices["shadow"] = [v if v.startswith("R") else v.split(":")[0][:-1] + str(int(v.split(":")[0][-1]) + 1) +
                        ":" + v.split(":")[1] for v in voices["lead"]]
    return {"tune": {"tempo": tempo, "legato": 0.9, "voices": [
        {"instrument": lead, "volume": 0.55, "notes": voices["lead"]},
        {"instrument": counter, "volume": 0.27, "ring": 0.6, "notes": voices["shadow"]},
        {"wave": "saw", "volume": 0.087, "attack": 0.25, "decay": 0, "sustain": 1, "release": 0.35, "legato": 1.0,
         "lowpass": 1100, "overtones": [[1.006, 0.8]], "notes": voices["pad"]},
        {"instrument": "pluck", "volume": 0.63, "ring": 0.6, "lowpass": 900, "notes": voices["bass"]},
        {"instrument": "pluck", "volume": 0.44, "ring": 0.4, "notes": voices["bass_up"]},
        {"instrument": "jingle", "volume": 0.35, "notes": voices["jingle"]},
        {"instrument": "bell", "volume": 0.26, "notes": voices["bell"]},
    ]}}


TUNES = {
    # the hub, its menus and the making games
    "Bg_Sound": arrange([(JINGLE_VERSE, 4, 0), (JINGLE_CHORUS, 4, 0), (CHRISTMAS_TREE, 3, 1)],
                        132, "glockenspiel", "celesta", 2),
    # the holiday makeover
    "Bg_Sound_Makeover": arrange([(DECK_THE_HALLS, 4, 0), (WE_WISH, 3, 1), (DECK_THE_HALLS, 4, 0)],
                                 118, "celesta", "glockenspiel", 2),
    # the kitchens
    "Bg_Sound_Kitchen": arrange([(WENCESLAS, 4, 0), (JINGLE_CHORUS, 4, 0), (WENCESLAS, 4, 0)],
                                126, "music_box", "glockenspiel", 2),
}


def main():
    for table in (TAPS, WINS, NOS, CHIMES, POURS, TUNES):
        for name, description in table.items():
            write(name, description)


if __name__ == "__main__":
    main()
