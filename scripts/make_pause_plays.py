#!/usr/bin/env python3
"""Writes the pause play-throughs: each is a whole-game play-through (spa, the makeover chain,
the making chain) with a pause in the middle of every game screen. The pause is tapped twice
(the second tap lands on the panel's shade), the screen must stand still for two seconds (its
clock and something caught mid-move), resume is tapped twice, and the game then plays to its
end with the source's own checks, on a phone or a tablet. It also writes, for each kitchen, the
grown-ups' side of its pause mid-level: the sound switches, Quit behind the gate, resume, and
Esc opening the same panel, on a phone and then a tablet.

    scripts/make_pause_plays.py           # rewrite tests/play/*_pause.play and kitchen_pause_*.play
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


# The kitchens' pause button, on their canvas, and each kitchen's play-through.
KITCHEN_BUTTON = (-57, 324)
KITCHENS = {
    "Burger": "kitchen_pause_burger",
    "FishKitchen": "kitchen_pause_fish",
    "PizzaKitchen": "kitchen_pause_pizza",
    "DonutKitchen": "kitchen_pause_donut",
}


def button_pixel(viewport, button=BUTTON):
    w, h = VIEWPORTS[viewport]
    scale = min(w / 1280, h / 720)
    return (w / 2 + button[0] * scale, h / 2 - button[1] * scale)


def double_tap(x, y):
    """The pause tapped twice: the second tap lands on the panel's shade, over the button."""
    return f"""tap PauseButton
pointer down {x:g} {y:g}
pointer up {x:g} {y:g}
frames 1
expect scene.paused == true
expect PausePanel.active == true
"""


def kitchen_play(scene):
    x, y = button_pixel("phone", KITCHEN_BUTTON)
    return f"""# The {scene} pause's grown-up side, mid-level: written by scripts/make_pause_plays.py.
# On a phone the pause is tapped twice (the second tap lands on the panel's shade); the sound
# switches write their settings while the level holds; Quit asks the gate, where a wrong answer
# quits nothing and the right one asks the app to close; resume plays on. Then on a tablet Esc,
# pressed twice, opens the same panel once.
viewport {VIEWPORTS["phone"][0]} {VIEWPORTS["phone"][1]}
load {scene}
wait 12
{double_tap(x, y)}expect PauseQuit.active == true
expect PauseRetry.active == true
keep clock scene.time
keep bar C1_Patience.scale
wait 0.4
tap PauseMusic
tap PauseEffects
expect setting music_off == 1
expect setting effects_off == 1
expect PauseMusic.sprite == Music_Off
expect PauseEffects.sprite == Effects_Off
tap PauseEffects
expect setting effects_off == 0
expect PauseEffects.sprite == Effects_On
tap PauseQuit
expect gate == true
expect gate.page == quit
gate fail
expect gate == false
expect quit == false
expect scene.paused == true
expect PausePanel.active == true
# After a wrong answer the gate asks again only after a short wait.
wait 3
tap PauseQuit
tap Gate_Close
expect quit == false
tap PauseQuit
gate pass
expect quit == true
expect pages == 0
expect scene.name == {scene}
expect scene.time == $clock
expect C1_Patience.scale == $bar
tap PauseResume
tap PauseResume
wait 0.2
expect PausePanel.active == false
expect scene.paused == false
expect scene.time != $clock
expect C1_Patience.scale != $bar
expect PauseButton.active == true
# The music stays off as it was left, on the next pause too.
expect setting music_off == 1
viewport {VIEWPORTS["tablet"][0]} {VIEWPORTS["tablet"][1]}
wait 1
key escape
key escape
wait 0.4
expect scene.paused == true
expect PausePanel.active == true
expect PauseBoard.scale ~ 1 1
expect PauseMusic.sprite == Music_Off
keep clock2 scene.time
tap PauseMusic
expect setting music_off == 0
wait 1
expect scene.time == $clock2
tap PauseResume
wait 0.2
expect scene.paused == false
expect scene.time != $clock2
expect log.errors == 0
"""


def pause_block(viewport, moving, lead, n):
    x, y = button_pixel(viewport)
    what = moving if "." in moving else f"{moving}.position"
    return (["frames %d" % lead] if lead else []) + f"""# ---- pause {n} (written by scripts/make_pause_plays.py) ----
{double_tap(x, y)}keep clock{n} scene.time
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
    for scene, name in KITCHENS.items():
        path = PLAYS / f"{name}.play"
        text = kitchen_play(scene)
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
