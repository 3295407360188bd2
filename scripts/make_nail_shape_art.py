#!/usr/bin/env python3
"""Writes the nail-shape picker's cards, content/art/NailSalon/Shape_<shape>.svg.

Each card shows four fingertips of a hand (little finger to index, each its own size and
height) wearing that shape's nails, so a row reads as "nails like these" and the three rows
differ at a glance. Rerun after changing a shape or the card size; the picker's layout in
content/scenes/NailSalon.json assumes the card size below.
"""
from pathlib import Path

W, H = 430, 130
INK = "#4a2040"
SKIN = "#ffd3b5"
NAIL = "#f9c4cc"
BOTTOM = H - 5  # the fingers come up from the card's inner edge

# (centre x, width, top of the finger): little, ring, middle, index.
FINGERS = [(95, 54, 58), (175, 62, 40), (258, 66, 30), (340, 60, 46)]


def nail_path(shape, x0, x1, base, tip):
    """A nail from its cuticle line `base` up to its free edge `tip` (y grows downwards)."""
    w = x1 - x0
    cx = (x0 + x1) / 2
    if shape == "round":
        r = w / 2
        return (f"M{x0},{base} L{x0},{tip + r:.1f} A{r:.1f},{r:.1f} 0 0 1 {x1},{tip + r:.1f} "
                f"L{x1},{base} Q{cx},{base + 6} {x0},{base}Z")
    if shape == "square":
        r = 4
        return (f"M{x0},{base} L{x0},{tip + r} Q{x0},{tip} {x0 + r},{tip} L{x1 - r},{tip} "
                f"Q{x1},{tip} {x1},{tip + r} L{x1},{base} Q{cx},{base + 6} {x0},{base}Z")
    if shape == "almond":
        shoulder = tip + (base - tip) * 0.55
        return (f"M{x0},{base} L{x0},{shoulder:.1f} Q{x0 + w * 0.1:.1f},{tip + 6} {cx},{tip} "
                f"Q{x1 - w * 0.1:.1f},{tip + 6} {x1},{shoulder:.1f} L{x1},{base} Q{cx},{base + 6} {x0},{base}Z")
    raise ValueError(shape)


def card(shape):
    parts = [f'<rect x="3" y="3" width="{W - 6}" height="{H - 6}" rx="22" fill="#fff3f8" stroke="{INK}" stroke-width="4"/>',
             f'<rect x="10" y="9" width="{W - 20}" height="40" rx="15" fill="#ffffff" opacity="0.35"/>']
    for cx, fw, top in FINGERS:
        x0, x1 = cx - fw / 2, cx + fw / 2
        r = fw / 2
        # Filled finger, then its outline without a bottom: it reaches on past the card's edge.
        parts.append(f'<path d="M{x0},{BOTTOM} L{x0},{top + r} A{r},{r} 0 0 1 {x1},{top + r} L{x1},{BOTTOM}Z" fill="{SKIN}"/>')
        parts.append(f'<path d="M{x0},{BOTTOM} L{x0},{top + r} A{r},{r} 0 0 1 {x1},{top + r} L{x1},{BOTTOM}" '
                     f'fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
        nx0, nx1 = x0 + 9, x1 - 9
        nw = nx1 - nx0
        tip = top - 16  # a grown nail shows its shape past the fingertip
        base = tip + nw * 1.45
        parts.append(f'<path d="{nail_path(shape, nx0, nx1, base, tip)}" fill="{NAIL}" stroke="{INK}" '
                     f'stroke-width="3.5" stroke-linejoin="round"/>')
        parts.append(f'<ellipse cx="{nx0 + nw * 0.3:.1f}" cy="{tip + (base - tip) * 0.45:.1f}" rx="{nw * 0.09:.1f}" '
                     f'ry="{(base - tip) * 0.2:.1f}" fill="#fff" opacity="0.7"/>')
    body = "".join(parts)
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">{body}</svg>\n'


def main():
    out = Path(__file__).resolve().parent.parent / "content/art/NailSalon"
    for shape in ("round", "square", "almond"):
        (out / f"Shape_{shape}.svg").write_text(card(shape))


if __name__ == "__main__":
    main()
