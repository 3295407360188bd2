#!/usr/bin/env python3
"""Draws each kitchen's own wall in holiday dress: content/art/Kitchen/Wall_{Burger,Fish,Pizza,
Donut}.svg (1780x1000, the whole visible world of a kitchen scene, half-height 5).

The top 500 px is the wall the customers stand against (the counter covers it from about 410 px
down); the rest is the floor under the stations. Decorations stay pale and high or at the sides,
so the customers in front of them read first.

Usage: scripts/make_kitchen_walls.py   (writes into content/art/Kitchen)
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'art', 'Kitchen')
PLUM = '#4a2040'
W, H = 1780, 1000
WALL_BOTTOM = 500


def stripes(colour, stripe):
    return ([f'<rect width="{W}" height="{WALL_BOTTOM}" fill="{colour}"/>']
            + [f'<rect x="{x}" y="0" width="44" height="{WALL_BOTTOM}" fill="{stripe}" opacity="0.6"/>'
               for x in range(0, W, 89)])


def dots(colour, dot):
    out = [f'<rect width="{W}" height="{WALL_BOTTOM}" fill="{colour}"/>']
    for row, y in enumerate(range(30, WALL_BOTTOM, 60)):
        for x in range(30 + (row % 2) * 45, W, 90):
            out.append(f'<circle cx="{x}" cy="{y}" r="9" fill="{dot}"/>')
    return out


def bricks(colour, mortar):
    out = [f'<rect width="{W}" height="{WALL_BOTTOM}" fill="{mortar}"/>']
    for row, y in enumerate(range(0, WALL_BOTTOM, 46)):
        for x in range(-60 + (row % 2) * 60, W, 120):
            out.append(f'<rect x="{x + 3}" y="{y + 3}" width="114" height="40" rx="6" fill="{colour}"/>')
    return out


def snowflake_pattern(colour, flake):
    out = [f'<rect width="{W}" height="{WALL_BOTTOM}" fill="{colour}"/>']
    for row, y in enumerate(range(40, WALL_BOTTOM, 90)):
        for x in range(50 + (row % 2) * 70, W, 140):
            d = ''.join(f'M{x - 14 * math.cos(a):.1f},{y - 14 * math.sin(a):.1f} L{x + 14 * math.cos(a):.1f},{y + 14 * math.sin(a):.1f} '
                        for a in (math.pi / 2, math.pi / 6, -math.pi / 6))
            out.append(f'<path d="{d}" stroke="{flake}" stroke-width="4" stroke-linecap="round" fill="none"/>')
    return out


def floor(colour, plank):
    return ([f'<rect x="0" y="{WALL_BOTTOM}" width="{W}" height="{H - WALL_BOTTOM}" fill="{colour}"/>']
            + [f'<rect x="{x}" y="{WALL_BOTTOM}" width="80" height="{H - WALL_BOTTOM}" fill="{plank}" opacity="0.5"/>'
               for x in range(0, W, 160)])


def garland(y=40):
    """A green garland swagging along the top with red and gold baubles."""
    d = f'M0,{y}' + ''.join(f' Q{x + 111},{y + 46} {x + 222},{y}' for x in range(0, W, 222))
    out = [f'<path d="{d}" fill="none" stroke="#23873f" stroke-width="26" stroke-linecap="round"/>',
           f'<path d="{d}" fill="none" stroke="#3cb55a" stroke-width="14" stroke-linecap="round" stroke-dasharray="6 10"/>']
    for i, x in enumerate(range(111, W, 222)):
        c = ('#e8344e', '#ffc93c')[i % 2]
        out.append(f'<circle cx="{x}" cy="{y + 38}" r="15" fill="{c}" stroke="{PLUM}" stroke-width="3"/>')
        out.append(f'<circle cx="{x - 5}" cy="{y + 33}" r="4" fill="#fff" opacity="0.7"/>')
    return out


def lights(y, colours=('#ff5a6e', '#ffd23f', '#4fc3f7', '#7ee081')):
    """A string of fairy lights, each bulb with a soft glow."""
    d = f'M0,{y}' + ''.join(f' Q{x + 74},{y + 26} {x + 148},{y}' for x in range(0, W, 148))
    out = [f'<path d="{d}" fill="none" stroke="{PLUM}" stroke-width="3"/>']
    for i, x in enumerate(range(74, W, 74)):
        yy = y + (13 if (i % 2) == 0 else 0) + 8
        c = colours[i % len(colours)]
        out.append(f'<circle cx="{x}" cy="{yy + 8}" r="16" fill="{c}" opacity="0.3"/>')
        out.append(f'<ellipse cx="{x}" cy="{yy + 8}" rx="7" ry="10" fill="{c}" stroke="{PLUM}" stroke-width="2.5"/>')
    return out


def window(x, y, w, h, frame='#ffffff'):
    """A window onto a snowy night: falling snow and a white hill."""
    out = [f'<rect x="{x - 10}" y="{y - 10}" width="{w + 20}" height="{h + 20}" rx="18" fill="{frame}" stroke="{PLUM}" stroke-width="5"/>',
           f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="#5a7fd6"/>',
           f'<path d="M{x},{y + h * 0.72} Q{x + w * 0.35},{y + h * 0.55} {x + w * 0.7},{y + h * 0.7} T{x + w},{y + h * 0.66} '
           f'L{x + w},{y + h - 10} Q{x + w},{y + h} {x + w - 10},{y + h} L{x + 10},{y + h} Q{x},{y + h} {x},{y + h - 10}Z" fill="#ffffff"/>',
           f'<circle cx="{x + w * 0.78}" cy="{y + h * 0.22}" r="{min(w, h) * 0.09}" fill="#fff6c8"/>']
    for i in range(14):
        sx = x + 12 + (i * 53) % (w - 24)
        sy = y + 12 + (i * 37) % int(h * 0.6)
        out.append(f'<circle cx="{sx}" cy="{sy}" r="{4 + i % 3}" fill="#ffffff"/>')
    out += [f'<rect x="{x + w / 2 - 5}" y="{y}" width="10" height="{h}" fill="{frame}" stroke="{PLUM}" stroke-width="3"/>',
            f'<rect x="{x}" y="{y + h / 2 - 5}" width="{w}" height="10" fill="{frame}" stroke="{PLUM}" stroke-width="3"/>',
            f'<path d="M{x - 20},{y - 12} Q{x + w / 2},{y - 40} {x + w + 20},{y - 12} L{x + w + 20},{y + 4} Q{x + w / 2},{y - 18} {x - 20},{y + 4}Z" '
            f'fill="#ffffff" stroke="{PLUM}" stroke-width="4"/>']  # snow on the top of the frame
    return out


def tree(cx, base, height):
    """A little decorated fir in a pot."""
    w = height * 0.62
    out = [f'<rect x="{cx - w * 0.18}" y="{base - height * 0.12}" width="{w * 0.36}" height="{height * 0.12}" rx="8" fill="#c0392b" stroke="{PLUM}" stroke-width="4"/>']
    tiers = 3
    for t in range(tiers):
        top = base - height * 0.12 - height * 0.88 * (t + 1) / tiers - height * 0.08
        bottom = base - height * 0.12 - height * 0.88 * t / tiers * 0.95
        half = w / 2 * (1 - t * 0.25)
        out.append(f'<path d="M{cx},{top} L{cx + half},{bottom} Q{cx},{bottom + 14} {cx - half},{bottom}Z" fill="#2fa35a" stroke="{PLUM}" stroke-width="4" stroke-linejoin="round"/>')
    top = base - height * 1.08
    for i, (dx, fy) in enumerate(((-0.22, 0.3), (0.18, 0.42), (-0.1, 0.58), (0.25, 0.68), (-0.26, 0.8), (0.05, 0.84))):
        c = ('#e8344e', '#ffc93c', '#4fc3f7')[i % 3]
        out.append(f'<circle cx="{cx + dx * w}" cy="{top + height * fy}" r="{height * 0.035}" fill="{c}" stroke="{PLUM}" stroke-width="2.5"/>')
    r = height * 0.07
    pts = ' '.join(f'{cx + (r if k % 2 == 0 else r * 0.45) * math.cos(math.radians(-90 + k * 36)):.1f},'
                   f'{top + (r if k % 2 == 0 else r * 0.45) * math.sin(math.radians(-90 + k * 36)):.1f}' for k in range(10))
    out.append(f'<polygon points="{pts}" fill="#ffd23f" stroke="{PLUM}" stroke-width="3" stroke-linejoin="round"/>')
    return out


def wreath(cx, cy, r):
    out = [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{PLUM}" stroke-width="{r * 0.55 + 8}"/>',
           f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#2fa35a" stroke-width="{r * 0.55}"/>']
    for k in range(8):
        a = math.radians(k * 45 + 20)
        out.append(f'<circle cx="{cx + r * math.cos(a):.1f}" cy="{cy + r * math.sin(a):.1f}" r="{r * 0.12:.1f}" fill="#e8344e"/>')
    out.append(f'<path d="M{cx - r * 0.35},{cy + r * 0.95} L{cx},{cy + r * 0.75} L{cx + r * 0.35},{cy + r * 0.95} L{cx + r * 0.3},{cy + r * 0.6} '
               f'L{cx},{cy + r * 0.75} L{cx - r * 0.3},{cy + r * 0.6}Z" fill="#e8344e" stroke="{PLUM}" stroke-width="3"/>')
    return out


def stocking(x, y, colour):
    return [f'<path d="M{x},{y} L{x + 36},{y} L{x + 36},{y + 60} Q{x + 60},{y + 70} {x + 52},{y + 90} Q{x + 20},{y + 96} {x},{y + 72}Z" '
            f'fill="{colour}" stroke="{PLUM}" stroke-width="4" stroke-linejoin="round"/>',
            f'<rect x="{x - 4}" y="{y - 6}" width="44" height="20" rx="8" fill="#ffffff" stroke="{PLUM}" stroke-width="4"/>']


def candy_cane(x, y, h):
    d = f'M{x},{y + h} L{x},{y + 20} Q{x},{y} {x + 20},{y} Q{x + 40},{y} {x + 40},{y + 22}'
    return [f'<path d="{d}" fill="none" stroke="{PLUM}" stroke-width="22" stroke-linecap="round"/>',
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>',
            f'<path d="{d}" fill="none" stroke="#e8344e" stroke-width="14" stroke-linecap="butt" stroke-dasharray="10 10"/>']


def write(name, parts):
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
                + ''.join(parts) + '</svg>\n')


# The customers stand at about x 200, 570, 1050 and 1500 (their heads 200-420 px down): the
# window sits high in the middle gap, the small things in the gaps, a tree at the right edge.
KITCHENS = {
    'Wall_Burger': stripes('#ffe9c9', '#ffdcae') + window(710, 120, 200, 150) + tree(1690, 420, 250)
                   + garland() + stocking(365, 120, '#e8344e') + stocking(1275, 120, '#2fa35a'),
    'Wall_Fish': snowflake_pattern('#dff4ff', '#ffffff') + window(720, 120, 180, 150, '#fff7e0')
                 + wreath(385, 190, 52) + wreath(1300, 190, 52) + tree(1690, 420, 250)
                 + lights(78, ('#ff5a6e', '#ffd23f', '#ffffff', '#7ee081')) + garland(20),
    'Wall_Pizza': bricks('#f6d2b8', '#eab796') + window(700, 110, 220, 160, '#fff2dd') + tree(1690, 420, 250)
                  + wreath(1300, 200, 54) + stocking(365, 130, '#2fa35a') + lights(80) + garland(22),
    'Wall_Donut': dots('#ffe0ef', '#ffffff') + window(710, 120, 200, 150, '#ffffff') + tree(1690, 420, 250)
                  + candy_cane(365, 150, 200) + candy_cane(1280, 150, 200) + lights(70) + garland(18),
}

if __name__ == '__main__':
    for name, wall in KITCHENS.items():
        write(name, wall + floor('#c98b5a', '#b97a4b'))
