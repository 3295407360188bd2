#!/usr/bin/env python3
"""Writes the pause play-throughs: each is a whole-game play-through (spa, the makeover chain,
the making chain) with a pause in the middle of every game screen. The pause is tapped twice
(the second tap lands on the panel's shade), the screen must stand still for two seconds (its
clock and something caught mid-move), resume is tapped twice, and the game then plays to its
end with the source's own checks, on a phone or a tablet.

    scripts/make_pause_plays.py           # rewrite tests/play/*_pause.play
    scripts/make_pause_plays.py --check   # exit 1 if one is out of date

Rerun it after changing a source play-through or the pause's layout.
"""
import pathlib
import sys

PLAYS = pathlib.Path(__file__).resolve().parent.parent / "tests" / "play"

# The pause button's place on the canvas (scripts/make_pause_panels.py).
BUTTON = (588, 308)
VIEWPORTS = {"phone": (1560, 720), "tablet": (960, 720)}

# source -> (viewport, [(line after which to pause, its occurrence, what is caught moving,
# frames to let it get going first)]); what is caught is an object's position unless a query
# is named
PAUSES = {
    "makeover_spa": ("phone", [
        ("tap Soap_Button  # a double tap runs the step once", 1, "Soap"),
        ("tap Cucumber_Button", 1, "Cucumber1"),
    ]),
    "makeover_chain": ("tablet", [
        ("tap Nail_Clean_Icon", 2, "Nail_Cleaner", 8),
        ("tap Lips_Button", 2, "camera"),
        ("tap Dress_Container/blue", 1, "Character/Dress_Container/#1"),
    ]),
    "making_chain": ("phone", [
        ("tap Lipstick_Button", 1, "Cart", 44),
        ("drag Glycerine 0.2 0 10", 1, "Glycerine"),
        ("drag Coconut_Oil 0.2 0 10", 1, "Coconut_Oil"),
        ("tap Green_Button", 1, "Green_Bottle", 24),
        ("drag Wax 0.2 0 10", 2, "Wax"),
        ("drag Powder 0.2 0 10", 1, "Powder"),
    ]),
}


def button_pixel(viewport):
    w, h = VIEWPORTS[viewport]
    scale = min(w / 1280, h / 720)
    return (w / 2 + BUTTON[0] * scale, h / 2 - BUTTON[1] * scale)


def pause_block(viewport, moving, lead, n):
    x, y = button_pixel(viewport)
    what = moving if "." in moving else f"{moving}.position"
    return (["frames %d" % lead] if lead else []) + f"""# ---- pause {n} (written by scripts/make_pause_plays.py) ----
tap PauseButton
pointer down {x:g} {y:g}
pointer up {x:g} {y:g}
frames 1
expect scene.paused == true
expect PausePanel.active == true
keep clock{n} scene.time
keep moving{n} {what}
wait 2
expect scene.time == $clock{n}
expect {what} == $moving{n}
expect PausePanel.active == true
tap PauseResume
tap PauseResume
wait 0.15
expect PausePanel.active == false
expect scene.paused == false
frames 1
expect scene.time != $clock{n}
expect {what} != $moving{n}
# ---- on with the game ----
""".splitlines()


def write(source, viewport, pauses):
    lines = (PLAYS / f"{source}.play").read_text().splitlines()
    out = [f"# {source}.play with a pause in every game screen, on a {viewport}: written by",
           "# scripts/make_pause_plays.py; edit the source and rerun it.",
           f"viewport {VIEWPORTS[viewport][0]} {VIEWPORTS[viewport][1]}"]
    wanted = {(p[0], p[1]): (p[2], p[3] if len(p) > 3 else 0, n) for n, p in enumerate(pauses, 1)}
    seen = {}
    for line in lines:
        out.append(line)
        key = line.strip()
        seen[key] = seen.get(key, 0) + 1
        if (key, seen[key]) in wanted:
            moving, lead, n = wanted.pop((key, seen[key]))
            out.extend(pause_block(viewport, moving, lead, n))
    if wanted:
        raise SystemExit(f"{source}.play: no line {sorted(wanted)}")
    return "\n".join(out) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for source, (viewport, pauses) in PAUSES.items():
        path = PLAYS / f"{source}_pause.play"
        text = write(source, viewport, pauses)
        if not path.exists() or path.read_text() != text:
            stale.append(path.name)
            if not check:
                path.write_text(text)
    if check and stale:
        print("out of date:", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
