#!/usr/bin/env python3
"""Dresses the making games' rooms: content/art/{Blushon,EyeShade,Lipstick,Mascara}/Background.svg.

Each room keeps its own wall, garland and table; this replaces whatever hangs on the wall with a
mirror and a shelf (left; the finished game's buttons land on the right) and sparkles, all inside the part of the 1500 px wide picture that
the 16:9 frame shows (x 181..1319), so nothing is cut by the frame. The shelf's pots are small,
flat and pale: nothing on the wall may look like something to tap. Rerun after changing the
decorations (it reads and rewrites the files in place):
    python3 scripts/make_making_rooms.py
"""
import math
import os
import re

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'art')
PLUM = '#4a2040'
ROOMS = {  # room: (shelf wood, pot colours, mirror frame)
    'Blushon': ('#c98a5a', ('#ffc0cb', '#ffe0b0', '#f7a8b8'), '#ffc93c'),
    'EyeShade': ('#b98a5a', ('#b8e8c8', '#d0c8ff', '#ffd6a8'), '#ffc93c'),
    'Lipstick': ('#c98a5a', ('#ffb0c8', '#ffe0b0', '#d8c0ff'), '#ffc93c'),
    'Mascara': ('#a87a52', ('#c8ccff', '#ffc8e0', '#c8f0e0'), '#ffc93c'),
}
WALL_START = re.compile(r'<rect x="\d+" y="90" width="220"')
DECOR_END = '<rect x="0" y="370"'
MARK = '<!-- wall decor -->'


def sparkle(cx, cy, r, colour='#ffffff', opacity=0.9):
    d = (f'M{cx},{cy - r} Q{cx + r * 0.15},{cy - r * 0.15} {cx + r},{cy} Q{cx + r * 0.15},{cy + r * 0.15} {cx},{cy + r} '
         f'Q{cx - r * 0.15},{cy + r * 0.15} {cx - r},{cy} Q{cx - r * 0.15},{cy - r * 0.15} {cx},{cy - r}Z')
    return f'<path d="{d}" fill="{colour}" opacity="{opacity}"/>'


def shelf(wood, pots):
    x0, x1, y = 430, 690, 250
    out = [f'<rect x="{x0}" y="{y}" width="{x1 - x0}" height="16" rx="6" fill="{wood}" stroke="{PLUM}" stroke-width="3" opacity="0.85"/>',
           f'<path d="M{x0 + 30},{y + 16} l12,26 M{x1 - 30},{y + 16} l-12,26" stroke="{PLUM}" stroke-width="5" stroke-linecap="round" opacity="0.6"/>']
    # Three little pots, flat and pale: decoration, not something to press.
    for i, (x, w, h) in enumerate(((460, 44, 54), (520, 36, 70), (574, 48, 44))):
        c = pots[i]
        out.append(f'<rect x="{x}" y="{y - h}" width="{w}" height="{h}" rx="10" fill="{c}" opacity="0.75"/>')
        out.append(f'<rect x="{x + 4}" y="{y - h - 10}" width="{w - 8}" height="12" rx="4" fill="#ffffff" opacity="0.7"/>')
    # A little potted fir with a star.
    px = 652
    out += [f'<path d="M{px - 18},{y} L{px - 14},{y - 24} L{px + 14},{y - 24} L{px + 18},{y}Z" fill="#e8676f" opacity="0.8"/>',
            f'<path d="M{px},{y - 92} L{px + 24},{y - 24} L{px - 24},{y - 24}Z" fill="#5cbf7a" opacity="0.85"/>',
            sparkle(px, y - 96, 10, '#ffd23f', 1)]
    return out


def mirror(frame):
    cx, cy, rx, ry = 300, 205, 78, 104
    out = [f'<ellipse cx="{cx}" cy="{cy}" rx="{rx + 14}" ry="{ry + 14}" fill="{frame}" stroke="{PLUM}" stroke-width="4" opacity="0.9"/>',
           f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#e6f6ff" stroke="{PLUM}" stroke-width="3"/>',
           f'<path d="M{cx - 50},{cy - 30} L{cx - 10},{cy - 80} M{cx - 44},{cy + 6} L{cx + 16},{cy - 66}" stroke="#ffffff" stroke-width="10" stroke-linecap="round" opacity="0.9"/>',
           f'<path d="M{cx - 24},{cy - ry - 14} Q{cx},{cy - ry - 44} {cx + 24},{cy - ry - 14}" fill="none" stroke="{frame}" stroke-width="6"/>',
           f'<circle cx="{cx}" cy="{cy - ry - 30}" r="8" fill="#e8323c" stroke="{PLUM}" stroke-width="2"/>']
    # A sprig of holly on the frame.
    hx, hy = cx + rx - 6, cy + ry - 16
    out += [f'<ellipse cx="{hx - 14}" cy="{hy}" rx="16" ry="8" fill="#2fa84f" transform="rotate(-30 {hx - 14} {hy})"/>',
            f'<ellipse cx="{hx + 14}" cy="{hy}" rx="16" ry="8" fill="#2fa84f" transform="rotate(30 {hx + 14} {hy})"/>',
            f'<circle cx="{hx}" cy="{hy + 2}" r="7" fill="#e8323c"/>']
    return out


def sparkles():
    spots = ((560, 130, 14), (760, 210, 9), (860, 150, 12), (960, 250, 8), (1040, 120, 10), (1290, 330, 10),
             (1250, 110, 12), (520, 320, 8), (760, 300, 7), (1200, 250, 8))
    return [sparkle(x, y, r, '#ffffff' if i % 3 else '#ffe27a', 0.85) for i, (x, y, r) in enumerate(spots)]


def main():
    for room, (wood, pots, frame) in ROOMS.items():
        path = os.path.join(ART, room, 'Background.svg')
        s = open(path).read()
        end = s.index(DECOR_END)
        if MARK in s:
            start = s.index(MARK)
        else:
            m = WALL_START.search(s)
            start = m.start() if m and m.start() < end else end
        decor = MARK + ''.join(shelf(wood, pots) + mirror(frame) + sparkles())
        open(path, 'w').write(s[:start] + decor + s[end:])


if __name__ == '__main__':
    main()
