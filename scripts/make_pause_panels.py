#!/usr/bin/env python3
"""Writes the pause of every game screen, carrying the shell's PausePanel. Each makeover and
making screen gets a root "Pause" object, last in the scene, on a canvas of its own (drawn over
the screen's own overlay); each kitchen's "Pause" is the last child of its "Canvas", its button
at the top between the customers' bubbles, and its panel keeps the kitchen's own home and
retry. One board for all: home, play (and again in a kitchen), the sound switches, and Quit
under it; each screen gives only where its home leads.

    scripts/make_pause_panels.py            # rewrite the scenes' "Pause" objects
    scripts/make_pause_panels.py --check    # exit 1 if a scene's "Pause" differs
"""
import json
import pathlib
import sys

SCENES = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes"

# Where "home" on the pause leads: the destination key for the loading screen ("" for none)
# and the scene loaded; the same road as the screen's own home, without what that home stores.
EARLY_HOME = {
    "Spa": ("home", 2),
    "NailSalon": ("", 1),
    "Makeup": ("home", 2),
    "Dressup": ("home", 2),
    "Market": ("", 7),
    "Lipstick_Making": ("", 7),
    "Mascara_Making": ("", 7),
    "Nail_Polish_Making": ("", 7),
    "Blushon_Making": ("", 7),
    "EyeShade_Making": ("home", 2),
}

PLUM = [0.29, 0.13, 0.25, 1]


def image(name, at, asset, size, **extra):
    o = {"name": name, "position": at, "image": {"asset": asset, "size": size}}
    o.update(extra)
    return o


def label(name, at, text, box=(170, 44), size=30):
    return {"name": name, "position": at,
            "label": {"text": text, "size": size, "box": list(box), "color": PLUM}}


# The kitchens' home and retry are their station manager's ("Kitchen"), as on their end panels:
# the name of the home handler.
KITCHEN_HOME = {
    "Burger": "home",
    "FishKitchen": "home",
    "PizzaKitchen": "home",
    "DonutKitchen": "Home",
}


def switch(name, at, kind, size=80):
    o = image(name, at, "Shell/Music_On" if kind == "music" else "Shell/Effects_On", [size, size])
    o["button"] = {"onClick": [name, "toggle"]}
    o["sound"] = "Click"
    o["behaviours"] = [{"type": "SoundSwitch", "fields": {"kind": kind}}]
    return o


def panel(buttons, labels):
    """The shade, the board with its buttons and labels, and Quit under the board."""
    board = image("PauseBoard", [0, 10], "Kitchen/PanelPause", [600, 400])
    board["image"]["block"] = True
    board["children"] = buttons + labels
    quit_button = image("PauseQuit", [0, -262], "Shell/Btn_Quit", [200, 76],
                        button={"onClick": ["Pause", "quit"]})
    quit_button["children"] = [label("PauseQuitLabel", [14, 2], "Quit", box=(120, 44), size=32)]
    shade = image("PauseShade", [0, 0], "Kitchen/PauseShade", [1280, 720])
    shade["image"]["block"] = True
    return {"name": "PausePanel", "active": False, "children": [shade, board, quit_button]}


def pause_panel(blockers):
    return {"type": "PausePanel", "fields": {
        "button": "PauseButton", "panel": "PausePanel", "board": "PauseBoard",
        "quit_button": "PauseQuit", "blockers": blockers}}


def pause_object(key, scene):
    buttons = [
        image("PauseHome", [-185, -10], "Kitchen/Btn_Home", [120, 120],
              button={"onClick": ["Pause", "leave", key, scene], "once": True}),
        image("PauseResume", [0, -10], "Kitchen/Btn_Next", [170, 170],
              button={"onClick": ["Pause", "resume"]}),
        switch("PauseMusic", [160, -10], "music"),
        switch("PauseEffects", [245, -10], "effects"),
    ]
    labels = [
        label("PauseHomeLabel", [-185, -128], "Home"),
        label("PausePlayLabel", [0, -128], "Play"),
        label("PauseSoundLabel", [202, -128], "Sound"),
    ]
    return {
        "name": "Pause",
        "canvas": {},
        "runs_while_paused": True,
        "sound": "Click",
        "behaviours": [pause_panel([])],
        "children": [
            image("PauseButton", [588, 308], "Kitchen/Btn_Pause", [72, 72],
                  button={"onClick": ["Pause", "pause"]}),
            panel(buttons, labels),
        ],
    }


def kitchen_pause(home):
    # The kitchen's click ("PauseMenu") is played once the level holds, so it is heard.
    click = ["Kitchen", "PauseMenu"]
    buttons = [
        image("PauseHome", [-226, -10], "Kitchen/Btn_Home", [110, 110],
              button={"onClick": ["Kitchen", home], "once": True}),
        image("PauseResume", [-86, -10], "Kitchen/Btn_Next", [150, 150],
              button={"onClick": [["Pause", "resume"], click]}),
        image("PauseRetry", [54, -10], "Kitchen/Btn_Retry", [110, 110],
              button={"onClick": ["Kitchen", "retry"], "once": True}),
        switch("PauseMusic", [164, -10], "music", 76),
        switch("PauseEffects", [242, -10], "effects", 76),
    ]
    labels = [
        label("PauseHomeLabel", [-226, -128], "Home", box=(130, 44)),
        label("PausePlayLabel", [-86, -128], "Play", box=(130, 44)),
        label("PauseRetryLabel", [54, -128], "Again", box=(130, 44)),
        label("PauseSoundLabel", [203, -128], "Sound", box=(130, 44)),
    ]
    return {
        "name": "Pause",
        "runs_while_paused": True,
        "behaviours": [pause_panel(["LevelComplete", "LevelFailed"])],
        "children": [
            image("PauseButton", [-57, 324], "Kitchen/Btn_Pause", [66, 66],
                  button={"onClick": [["Pause", "pause"], click]}),
            panel(buttons, labels),
        ],
    }


def with_kitchen_pause(text, pause):
    """The kitchens are written as json.dumps(indent=1) writes them: their "Canvas" ends with
    the pause."""
    doc = json.loads(text)
    canvas = next(o for o in doc["objects"] if o.get("name") == "Canvas")
    children = canvas["children"]
    if children and children[-1].get("name") == "Pause":
        children.pop()
    children.append(pause)
    return json.dumps(doc, indent=1) + ("\n" if text.endswith("\n") else "")


def element_spans(text):
    """(start, end) of each element of the root's "objects" list, and where the list closes.
    The scenes are laid out in several styles; the text around the pause is left as it is."""
    depth, in_string, escaped, key_start = 0, False, False, None
    in_objects, spans, start, last_key = False, [], None, None
    for i, c in enumerate(text):
        if in_string:
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                in_string = False
                last_key = text[key_start:i]
            continue
        if c == '"':
            in_string, key_start = True, i + 1
        elif c in "{[":
            depth += 1
            if c == "[" and depth == 2 and last_key == "objects":
                in_objects = True
            elif in_objects and depth == 3:
                start = i
        elif c in "}]":
            if in_objects and depth == 3:
                spans.append((start, i + 1))
            if in_objects and depth == 2:
                return spans, i
            depth -= 1
    raise ValueError("no objects list")


def with_pause(text, pause):
    spans, close = element_spans(text)
    last = json.loads(text[spans[-1][0]:spans[-1][1]])
    if last.get("name") == "Pause":  # written before: replace it
        text = text[:spans[-2][1]] + text[spans[-1][1]:]
        spans, close = element_spans(text)
    line_start = text.rfind("\n", 0, spans[-1][0]) + 1
    indent = text[line_start:spans[-1][0]]
    unit = " " * max(1, len(indent) // 2)
    body = json.dumps(pause, indent=len(unit)).replace("\n", "\n" + indent)
    return text[:spans[-1][1]] + ",\n" + indent + body + text[spans[-1][1]:]


def main():
    check = "--check" in sys.argv[1:]
    differs = []
    screens = [(name, lambda text, k=key, s=scene: with_pause(text, pause_object(k, s)))
               for name, (key, scene) in EARLY_HOME.items()]
    screens += [(name, lambda text, h=home: with_kitchen_pause(text, kitchen_pause(h)))
                for name, home in KITCHEN_HOME.items()]
    for name, write in screens:
        path = SCENES / f"{name}.json"
        text = path.read_text()
        want = write(text)
        if want != text:
            differs.append(name)
            if not check:
                path.write_text(want)
    if check and differs:
        print("pause panels out of date:", ", ".join(differs))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
