#!/usr/bin/env python3
"""Draws the dress-up girl and everything she wears: content/art/Dressup/{Body, Base_*, dress-*,
hair-*, scarf-*, shoes-*, cap-*}.svg.

She is the makeup table's girl (Makeup/Face.svg) at the scale the dress-up scene shows the makeup
layers (0.352), so a chosen lens, brow or lipstick lands on her own eyes, brows and mouth. Every
piece is drawn in one coordinate system, the character's local world units (y up), and each file
is cut so its centre is where the scene puts that piece; 100 px = 1 world unit.

Draw order in the scene: body 5, dress 7, hair 8, scarf and cap 9, shoes 10, makeup 13-17 (the
makeup stays on top, so nothing covers her brows, eyes or mouth). Hair is drawn in front of the
face, so its back part is masked where the face, ears and neck are.

Usage: scripts/make_dressup_art.py   (writes into content/art/Dressup)
"""
import math
import os
import re

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'art', 'Dressup')
PLUM = '#4a2040'
SKIN = '#ffd8bf'
SKIN_SHADE = '#e9a983'
W = 0.04  # outline width, world units (4 px)

# The makeup face (Face.svg, 420x520 px, centre 210,260) placed at the makeup layers' scale.
FACE_SCALE = 0.352
FACE_CENTRE = (0.0, 1.979)


def fx(x):
    return (x - 210) * FACE_SCALE / 100 + FACE_CENTRE[0]


def fy(y):
    return FACE_CENTRE[1] - (y - 260) * FACE_SCALE / 100


def fr(r):
    return r * FACE_SCALE / 100


HEAD = dict(cx=fx(210), cy=fy(240), rx=fr(128), ry=fr(132))
EARS = [(fx(80), fy(260)), (fx(340), fy(260))]
EAR_R = (fr(20), fr(28))
NECK = dict(x0=fx(178), x1=fx(242), top=fy(340), bottom=fy(430))
HEAD_TOP = HEAD['cy'] + HEAD['ry']


def num(v):
    return f'{v:.4f}'.rstrip('0').rstrip('.')


def P(x, y):
    """A world point as SVG coordinates (y down)."""
    return f'{num(x)},{num(-y)}'


def path(d, fill, stroke=PLUM, width=W, extra=''):
    return (f'<path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{num(width)}" '
            f'stroke-linejoin="round" stroke-linecap="round"{extra}/>')


def ellipse(cx, cy, rx, ry, fill, stroke=PLUM, width=W, extra=''):
    return (f'<ellipse cx="{num(cx)}" cy="{num(-cy)}" rx="{num(rx)}" ry="{num(ry)}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="{num(width)}"{extra}/>')


def circle(cx, cy, r, fill, stroke=PLUM, width=W, extra=''):
    return ellipse(cx, cy, r, r, fill, stroke, width, extra)


def mirror(points):
    """A closed outline from its right half (x >= 0, top to bottom), mirrored to the left."""
    right = [P(x, y) for x, y in points]
    left = [P(-x, y) for x, y in reversed(points)]
    return 'M' + ' L'.join(right + left) + 'Z'


def smooth(points, closed=True):
    """A Catmull-Rom curve through the world points, as an SVG path."""
    pts = points + (points[:3] if closed else [])
    if not closed:
        pts = [points[0]] + points + [points[-1]]
    d = 'M' + P(*pts[1])
    n = len(pts) - 3
    for i in range(n):
        p0, p1, p2, p3 = pts[i], pts[i + 1], pts[i + 2], pts[i + 3]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f' C{P(*c1)} {P(*c2)} {P(*p2)}'
    return d + ('Z' if closed else '')


def write(name, centre, size, body, defs=''):
    """One file: `size` (w, h) world units centred on `centre`."""
    w, h = size
    x0, y0 = centre[0] - w / 2, -(centre[1] + h / 2)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(w * 100)}" height="{round(h * 100)}" '
           f'viewBox="{num(x0)} {num(y0)} {num(w)} {num(h)}">'
           + (f'<defs>{defs}</defs>' if defs else '') + ''.join(body) + '</svg>\n')
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(svg)


# ---- the body ------------------------------------------------------------------------------
# Where the scene puts each piece (character-local).
BODY_AT = (0, 0.1)
DRESS_AT = (0, 0.05)
HAIR_AT = (0, 2.03)
SCARF_AT = (0, 1.29)
SHOES_AT = (0, -2.06)
CAP_AT = (0, 2.81)

SHOULDER_Y = NECK['bottom'] + 0.1  # the neckline hides the lower neck: a child's short neck
FOOT_Y = -1.86
HEM_Y = -0.6


def limb(points, width):
    """A skin-coloured limb along a smooth line, outlined."""
    d = smooth(points, closed=False)
    return [path(d, 'none', PLUM, width), path(d, 'none', SKIN, width - 2 * W)]


def arm(side):
    """An arm hanging from the shoulder, coming out of the sleeve, with a mitten hand whose
    thumb points forward."""
    s = side
    parts = limb([(0.36 * s, SHOULDER_Y - 0.1), (0.5 * s, 0.95), (0.58 * s, 0.42)], 0.2)
    hx, hy = 0.6 * s, 0.3
    parts.append(ellipse(hx - 0.07 * s, hy + 0.03, 0.045, 0.06, SKIN, extra=f' transform="rotate({-25 * s} {num(hx - 0.07 * s)} {num(-(hy + 0.03))})"'))
    parts.append(ellipse(hx, hy, 0.1, 0.12, SKIN))
    parts.append(path(f'M{P(hx + 0.02 * s, hy - 0.1)} L{P(hx + 0.02 * s, hy - 0.03)} M{P(hx - 0.03 * s, hy - 0.11)} '
                      f'L{P(hx - 0.03 * s, hy - 0.05)}', 'none', SKIN_SHADE, 0.018))
    return parts


def legs():
    out = []
    for s in (-1, 1):
        x = 0.14 * s
        out += limb([(x, -0.4), (x, -1.1), (x + 0.005 * s, FOOT_Y + 0.05)], 0.24)
        out.append(path(f'M{P(x - 0.04, -1.15)} q0.04,0.025 0.08,0', 'none', SKIN_SHADE, 0.018))
    return out


def torso():
    pts = [(0.14, NECK['bottom'] + 0.04), (0.36, SHOULDER_Y - 0.05), (0.42, SHOULDER_Y - 0.16),
           (0.38, 0.6), (0.34, -0.5)]
    return [path(mirror(pts), SKIN)]


def head():
    """The makeup girl's face, drawn as Face.svg draws it, without her hair and top."""
    g = (f'<g transform="translate({num(FACE_CENTRE[0] - 2.1 * FACE_SCALE)},{num(-FACE_CENTRE[1] - 2.6 * FACE_SCALE)}) '
         f'scale({num(FACE_SCALE / 100)})">')
    face = [
        '<rect x="178" y="340" width="64" height="90" rx="20" fill="#ffd8bf" stroke="#4a2040" stroke-width="5"/>',
        '<ellipse cx="80" cy="260" rx="20" ry="28" fill="#ffd8bf" stroke="#4a2040" stroke-width="5"/>',
        '<ellipse cx="340" cy="260" rx="20" ry="28" fill="#ffd8bf" stroke="#4a2040" stroke-width="5"/>',
        '<ellipse cx="210" cy="240" rx="128" ry="132" fill="#ffd8bf" stroke="#4a2040" stroke-width="5"/>',
    ]
    for ex in (160, 260):
        face += [
            f'<ellipse cx="{ex}" cy="185" rx="27" ry="20" fill="#ffffff" stroke="#4a2040" stroke-width="3.5"/>',
            f'<circle cx="{ex}" cy="186" r="14" fill="#7a4a2a"/>',
            f'<circle cx="{ex}" cy="186" r="6" fill="#1d1330"/>',
            f'<circle cx="{ex - 5}" cy="181" r="3.5" fill="#fff"/>',
            f'<path d="M{ex - 28},181 Q{ex},159 {ex + 28},181" fill="none" stroke="#4a2040" stroke-width="3.5" stroke-linecap="round"/>',
            f'<path d="M{ex - 26},151 Q{ex},139 {ex + 26},149" fill="none" stroke="#8a4b2a" stroke-width="4" stroke-linecap="round"/>',
        ]
    face += [
        '<path d="M206,226 Q200,248 216,248" fill="none" stroke="#e9a983" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>',
        '<path d="M180,313 Q210,335 240,313 Q210,321 180,313Z" fill="#f4948f" stroke="#4a2040" stroke-width="3" stroke-linejoin="round"/>',
        '<ellipse cx="135" cy="270" rx="18" ry="10" fill="#ffb3a7" opacity="0.5"/>',
        '<ellipse cx="285" cy="270" rx="18" ry="10" fill="#ffb3a7" opacity="0.5"/>',
    ]
    # Outlines twice as thick as the makeup table's: she is drawn at a third of its size.
    face = [re.sub(r'stroke-width="([0-9.]+)"', lambda m: f'stroke-width="{float(m.group(1)) * 2:g}"', e) for e in face]
    return [g] + face + ['</g>']


def body():
    parts = []
    for s in (-1, 1):
        parts += arm(s)
    parts += legs() + torso() + head()
    write('Body', BODY_AT, (1.6, 5.4), parts)


# ---- dresses -------------------------------------------------------------------------------
def dress_outline(flare=0.74, hem=HEM_Y):
    """Bodice over the shoulders with short puffed sleeves, a waist and a flared skirt."""
    neck = SHOULDER_Y + 0.02
    pts = [(0.14, neck), (0.38, SHOULDER_Y - 0.02), (0.44, SHOULDER_Y - 0.16), (0.4, 0.66),
           (0.38, 0.5), (flare * 0.8, -0.2), (flare, hem + 0.04)]
    right = [P(x, y) for x, y in pts]
    d = 'M' + P(-0.13, neck) + f' Q{P(0, neck - 0.12)} {P(0.13, neck)}'
    d += ' L' + ' L'.join(right[1:])
    d += f' Q{P(0, hem - 0.08)} {P(-flare, hem + 0.04)}'
    d += ' L' + ' L'.join(P(-x, y) for x, y in reversed(pts[1:-1])) + 'Z'
    return d


def sleeves(colour):
    out = []
    for s in (-1, 1):
        out.append(path(smooth([(0.33 * s, SHOULDER_Y + 0.01), (0.52 * s, SHOULDER_Y - 0.07),
                                (0.6 * s, SHOULDER_Y - 0.3), (0.5 * s, SHOULDER_Y - 0.42),
                                (0.36 * s, SHOULDER_Y - 0.3)]), colour))
    return out


def dress(name, colour, trim, deco, hem_trim='#ffffff'):
    parts = sleeves(colour)
    parts.append(path(dress_outline(), colour))
    # Belt at the waist and a trim along the hem.
    parts.append(path(f'M{P(-0.39, 0.6)} Q{P(0, 0.54)} {P(0.39, 0.6)} L{P(0.385, 0.49)} Q{P(0, 0.43)} {P(-0.385, 0.49)}Z',
                      trim, PLUM, 0.025))
    parts.append(path(f'M{P(-0.71, HEM_Y + 0.14)} Q{P(0, HEM_Y)} {P(0.71, HEM_Y + 0.14)} L{P(0.74, HEM_Y + 0.04)} '
                      f'Q{P(0, HEM_Y - 0.1)} {P(-0.74, HEM_Y + 0.04)}Z', hem_trim, PLUM, 0.025))
    parts += deco
    write(name, DRESS_AT, (1.7, 3.0), parts)


def star(cx, cy, r, fill, stroke='none', width=0.0, rot=-90):
    pts = []
    for i in range(10):
        a = math.radians(rot + i * 36)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(P(cx + rr * math.cos(a), cy - rr * math.sin(a)))
    return path('M' + ' L'.join(pts) + 'Z', fill, stroke if stroke != 'none' else 'none', width)


def snowflake(cx, cy, r, colour='#ffffff'):
    d = ''
    for i in range(3):
        a = math.radians(90 + i * 60)
        dx, dy = r * math.cos(a), r * math.sin(a)
        d += f'M{P(cx - dx, cy - dy)} L{P(cx + dx, cy + dy)} '
    return path(d, 'none', colour, 0.025)


def dresses():
    dress('Base_Dress', '#bfe6ff', '#ffffff',
          [star(x, y, 0.06, '#ffffff') for x, y in ((-0.35, -0.25), (0, -0.38), (0.35, -0.25))])
    dress('dress-red', '#ff2e4d', '#ffffff',
          [circle(0, y, 0.04, '#ffffff', PLUM, 0.02) for y in (1.2, 1.0, 0.8)]
          + [path(f'M{P(-0.13, SHOULDER_Y + 0.02)} Q{P(0, SHOULDER_Y - 0.12)} {P(0.13, SHOULDER_Y + 0.02)}', 'none',
                  '#ffffff', 0.07)])
    dress('dress-blue', '#2f8cff', '#bfe6ff',
          [snowflake(x, y, 0.09) for x, y in ((-0.42, -0.35), (0, -0.2), (0.42, -0.35), (-0.18, 0.15), (0.2, 0.2))],
          '#bfe6ff')
    holly = []
    for x in (-0.42, 0.0, 0.42):
        y = -0.3 if x else -0.4
        holly += [ellipse(x - 0.07, y, 0.08, 0.04, '#1f8f4e', PLUM, 0.015, f' transform="rotate(-25 {num(x - 0.07)} {num(-y)})"'),
                  ellipse(x + 0.07, y, 0.08, 0.04, '#1f8f4e', PLUM, 0.015, f' transform="rotate(25 {num(x + 0.07)} {num(-y)})"'),
                  circle(x, y + 0.02, 0.035, '#ff2e4d', PLUM, 0.015)]
    dress('dress-green', '#2fbf71', '#ff2e4d', holly)
    dress('dress-purple', '#9b4dff', '#ffc21f',
          [star(x, y, 0.07, '#ffd84a') for x, y in ((-0.42, -0.32), (0.05, -0.45), (0.42, -0.3), (-0.15, 0.05), (0.2, 0.2), (0, 1.0))],
          '#ffc21f')
    sparkle = [star(x, y, r, '#ffffff', rot=-90) for x, y, r in
               ((-0.4, -0.3, 0.06), (0.0, -0.15, 0.08), (0.42, -0.4, 0.06), (-0.15, 0.15, 0.05), (0.22, 0.95, 0.05))]
    dress('dress-gold', '#ffc21f', '#ff8fcf', sparkle, '#fff2b3')


# ---- hair ----------------------------------------------------------------------------------
def face_hole_mask(mid):
    """White everywhere but the face, ears and neck: the back of the hair shows around them."""
    h = HEAD
    holes = [ellipse(h['cx'], h['cy'], h['rx'] - 0.01, h['ry'] - 0.01, '#000', 'none', 0),
             f'<rect x="{num(NECK["x0"])}" y="{num(-NECK["top"] - 0.05)}" width="{num(NECK["x1"] - NECK["x0"])}" '
             f'height="{num(NECK["top"] - NECK["bottom"] + 0.2)}" fill="#000"/>']
    holes += [ellipse(x, y, EAR_R[0], EAR_R[1], '#000', 'none', 0) for x, y in EARS]
    return (f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="-2" y="-4" width="4" height="4">'
            '<rect x="-2" y="-4" width="4" height="4" fill="#fff"/>' + ''.join(holes) + '</mask>')


def fringe(colour, shape='sweep'):
    h = HEAD
    top = HEAD_TOP + 0.04
    L, R = -h['rx'] - 0.02, h['rx'] + 0.02
    side = h['cy'] + 0.22
    if shape == 'sweep':  # the makeup girl's own fringe
        d = (f'M{P(L, side)} Q{P(-0.37, top + 0.02)} {P(0, top)} Q{P(0.37, top + 0.02)} {P(R, side)} '
             f'Q{P(0.2, 2.47)} {P(0.03, 2.44)} Q{P(-0.14, 2.47)} {P(L, side)}Z')
    elif shape == 'straight':
        d = (f'M{P(L, side - 0.05)} Q{P(-0.4, top + 0.03)} {P(0, top)} Q{P(0.4, top + 0.03)} {P(R, side - 0.05)} '
             f'L{P(0.38, 2.46)} Q{P(0, 2.43)} {P(-0.38, 2.46)}Z')
    elif shape == 'side':
        d = (f'M{P(L, side - 0.02)} Q{P(-0.35, top + 0.02)} {P(0.02, top)} Q{P(0.4, top)} {P(R, side - 0.08)} '
             f'Q{P(0.05, 2.5)} {P(-0.25, 2.44)} Q{P(-0.38, 2.41)} {P(L, side - 0.02)}Z')
    else:  # curls
        pts = []
        for i in range(9):
            a = math.radians(200 - i * 27.5)
            pts.append((h['cx'] + (h['rx'] + 0.04) * math.cos(a), h['cy'] + (h['ry'] + 0.04) * math.sin(a)))
        out = [circle(x, y, 0.1, colour) for x, y in pts]
        out += [circle(x, 2.5, 0.075, colour) for x in (-0.26, -0.09, 0.09, 0.26)]
        return out
    return [path(d, colour)]


def shine(colour='#ffffff'):
    return [path(f'M{P(-0.2, HEAD_TOP - 0.0)} Q{P(0, HEAD_TOP + 0.03)} {P(0.2, HEAD_TOP - 0.0)}', 'none', colour, 0.025,
                 ' opacity="0.45"')]


def hair(name, colour, back_d, front, extra=()):
    mid = 'hole_' + name.replace('-', '_')
    parts = [f'<g mask="url(#{mid})">', path(back_d, colour), '</g>']
    parts += list(extra) + front + shine()
    write(name, HAIR_AT, (1.5, 2.6), parts, face_hole_mask(mid))


def hairs():
    h = HEAD
    cy = h['cy']
    # The makeup girl's hair: an oval behind her head.
    oval = smooth([(0, 2.59), (0.4, 2.47), (0.53, 2.0), (0.42, 1.55), (0, 1.42), (-0.42, 1.55), (-0.53, 2.0),
                   (-0.4, 2.47)])
    hair('Base_Hair', '#8a4b2a', oval, fringe('#8a4b2a'))
    long_back = smooth([(0, 2.62), (0.45, 2.5), (0.58, 2.0), (0.6, 1.3), (0.62, 0.85), (0.4, 0.8), (0.3, 1.2),
                        (0, 1.3), (-0.3, 1.2), (-0.4, 0.8), (-0.62, 0.85), (-0.6, 1.3), (-0.58, 2.0), (-0.45, 2.5)])
    hair('hair-long', '#8a4b2a', long_back, fringe('#8a4b2a', 'side'),
         [path(f'M{P(0.5, 1.6)} Q{P(0.54, 1.2)} {P(0.52, 0.95)}', 'none', '#6b361c', 0.02),
          path(f'M{P(-0.5, 1.6)} Q{P(-0.54, 1.2)} {P(-0.52, 0.95)}', 'none', '#6b361c', 0.02)])
    bob_back = smooth([(0, 2.62), (0.46, 2.5), (0.56, 2.0), (0.6, 1.62), (0.45, 1.52), (0, 1.5), (-0.45, 1.52),
                       (-0.6, 1.62), (-0.56, 2.0), (-0.46, 2.5)])
    hair('hair-bob', '#2b1d1d', bob_back, fringe('#2b1d1d', 'straight'))
    bun_back = smooth([(0, 2.57), (0.42, 2.45), (0.5, 2.05), (0.45, 1.75), (0.3, 1.62), (-0.3, 1.62),
                       (-0.45, 1.75), (-0.5, 2.05), (-0.42, 2.45)])
    bun = [circle(0, HEAD_TOP + 0.2, 0.2, '#d9a441'),
           path(f'M{P(-0.12, HEAD_TOP + 0.3)} Q{P(0, HEAD_TOP + 0.36)} {P(0.1, HEAD_TOP + 0.28)}', 'none', '#b8862c', 0.02),
           path(f'M{P(-0.16, HEAD_TOP + 0.05)} Q{P(0, HEAD_TOP)} {P(0.16, HEAD_TOP + 0.05)} L{P(0.14, HEAD_TOP + 0.11)} '
                f'Q{P(0, HEAD_TOP + 0.07)} {P(-0.14, HEAD_TOP + 0.11)}Z', '#ff2e4d', PLUM, 0.02)]
    hair('hair-bun', '#d9a441', bun_back, fringe('#d9a441', 'sweep') + bun[2:], bun[:2])
    curls = []
    for i in range(14):
        a = math.radians(90 + i * 360 / 14)
        curls.append((0.56 * math.cos(a), cy - 0.05 + 0.6 * math.sin(a)))
    curly_back = smooth(curls)
    ring = [circle(x, y, 0.13, '#ff6fc1') for x, y in curls if y < cy + 0.3]
    hair('hair-curly', '#ff6fc1', curly_back, fringe('#ff6fc1', 'curls'), [f'<g mask="url(#hole_hair_curly)">'] + ring + ['</g>'])


# ---- scarves -------------------------------------------------------------------------------
def scarf(name, colour, deco_colour=None, pattern=''):
    y = NECK['bottom'] + 0.02
    wrap = (f'M{P(-0.2, y + 0.1)} Q{P(0, y - 0.02)} {P(0.2, y + 0.1)} L{P(0.25, y - 0.04)} '
            f'Q{P(0, y - 0.18)} {P(-0.25, y - 0.04)}Z')
    tail = (f'M{P(0.06, y - 0.06)} L{P(0.2, y - 0.08)} L{P(0.25, y - 0.55)} L{P(0.09, y - 0.56)}Z')
    parts = [path(tail, colour), path(wrap, colour)]
    fringe_d = ''.join(f'M{P(0.1 + i * 0.035, y - 0.56)} L{P(0.1 + i * 0.035, y - 0.63)} ' for i in range(5))
    parts.append(path(fringe_d, 'none', colour, 0.025))
    if pattern == 'stripe':
        for t in (0.18, 0.32, 0.46):
            parts.append(path(f'M{P(0.075 + t * 0.03, y - t)} L{P(0.215 + t * 0.07, y - t - 0.005)}', 'none', deco_colour, 0.05))
        parts.append(path(f'M{P(-0.1, y + 0.03)} Q{P(0, y - 0.05)} {P(0.1, y + 0.03)}', 'none', deco_colour, 0.05))
    elif pattern == 'snow':
        parts += [snowflake(0.165, y - 0.25, 0.05, deco_colour), snowflake(0.175, y - 0.44, 0.04, deco_colour),
                  snowflake(-0.1, y - 0.03, 0.04, deco_colour)]
    elif pattern == 'dots':
        parts += [circle(x, yy, 0.02, deco_colour, 'none', 0) for x, yy in
                  ((0.15, y - 0.2), (0.19, y - 0.38), (-0.12, y - 0.04), (0.05, y - 0.08))]
    write(name, SCARF_AT, (1.0, 0.7), parts)


def scarves():
    scarf('scarf-red', '#ff2e4d', '#ffffff', 'dots')
    scarf('scarf-green', '#2fbf71', '#ffffff', 'dots')
    scarf('scarf-snow', '#7fd3ff', '#ffffff', 'snow')
    scarf('scarf-stripe', '#ffffff', '#ff2e4d', 'stripe')


# ---- shoes ---------------------------------------------------------------------------------
def shoes(name, colour, boot=False, trim=None, buckle=None):
    parts = []
    for s in (-1, 1):
        x = 0.14 * s
        top = FOOT_Y + (0.34 if boot else 0.06)
        toe = x + 0.17 * s
        d = (f'M{P(x - 0.1 * s, top)} L{P(x - 0.11 * s, FOOT_Y - 0.1)} L{P(toe, FOOT_Y - 0.1)} '
             f'Q{P(toe + 0.04 * s, FOOT_Y - 0.1)} {P(toe + 0.03 * s, FOOT_Y - 0.03)} '
             f'Q{P(toe - 0.02 * s, FOOT_Y + 0.05)} {P(x + 0.1 * s, top)}Z')
        parts.append(path(d, colour))
        parts.append(path(f'M{P(x - 0.11 * s, FOOT_Y - 0.1)} L{P(toe, FOOT_Y - 0.1)}', 'none', PLUM, 0.05))
        if trim:
            parts.append(path(f'M{P(x - 0.12, top + 0.03)} L{P(x + 0.12, top + 0.03)} L{P(x + 0.12, top - 0.07)} '
                              f'L{P(x - 0.12, top - 0.07)}Z', trim, PLUM, 0.025))
        if buckle:
            parts.append(circle(x + 0.06 * s, FOOT_Y - 0.02, 0.035, buckle, PLUM, 0.015))
    write(name, SHOES_AT, (0.8, 1.3), parts)


def all_shoes():
    shoes('Base_Shoes', '#a86b4a')
    shoes('shoes-red', '#ff2e4d', buckle='#ffd84a')
    shoes('shoes-pink', '#ff8fcf', buckle='#ffffff')
    shoes('shoes-gold', '#ffc21f', buckle='#ffffff')
    shoes('shoes-boots', '#8a4b2a', boot=True, trim='#ffffff')


# ---- caps ----------------------------------------------------------------------------------
BRIM = HEAD_TOP - 0.1  # above her brows: the makeup is drawn over caps


def caps():
    b = BRIM
    santa = [path(f'M{P(-0.42, b + 0.08)} Q{P(-0.3, b + 0.6)} {P(0.1, b + 0.72)} Q{P(0.45, b + 0.7)} {P(0.6, b + 0.35)} '
                  f'Q{P(0.35, b + 0.45)} {P(0.42, b + 0.08)}Z', '#ff2e4d'),
             path(f'M{P(-0.5, b + 0.02)} Q{P(0, b + 0.16)} {P(0.5, b + 0.02)} L{P(0.5, b + 0.16)} '
                  f'Q{P(0, b + 0.3)} {P(-0.5, b + 0.16)}Z', '#ffffff'),
             circle(0.62, b + 0.3, 0.1, '#ffffff')]
    write('cap-santa', CAP_AT, (1.4, 1.0), santa)
    beanie = [path(f'M{P(-0.46, b + 0.1)} Q{P(-0.45, b + 0.6)} {P(0, b + 0.62)} Q{P(0.45, b + 0.6)} {P(0.46, b + 0.1)}Z',
                   '#2f8cff'),
              path(f'M{P(-0.3, b + 0.4)} Q{P(0, b + 0.46)} {P(0.3, b + 0.4)}', 'none', '#ffffff', 0.05),
              path(f'M{P(-0.5, b + 0.0)} Q{P(0, b + 0.12)} {P(0.5, b + 0.0)} L{P(0.5, b + 0.15)} '
                   f'Q{P(0, b + 0.27)} {P(-0.5, b + 0.15)}Z', '#ffd23f'),
              circle(0, b + 0.7, 0.12, '#ffffff')]
    write('cap-beanie', CAP_AT, (1.4, 1.0), beanie)
    crown_pts = [(-0.34, b + 0.05), (-0.36, b + 0.42), (-0.18, b + 0.25), (0, b + 0.5), (0.18, b + 0.25),
                 (0.36, b + 0.42), (0.34, b + 0.05)]
    crown = [path('M' + ' L'.join(P(x, y) for x, y in crown_pts) + f' Q{P(0, b - 0.02)} {P(-0.34, b + 0.05)}Z', '#ffc21f'),
             circle(0, b + 0.15, 0.05, '#ff2e4d', PLUM, 0.02), circle(-0.2, b + 0.13, 0.04, '#2fbf71', PLUM, 0.02),
             circle(0.2, b + 0.13, 0.04, '#2f8cff', PLUM, 0.02),
             circle(-0.36, b + 0.44, 0.035, '#ffffff', PLUM, 0.015), circle(0, b + 0.52, 0.035, '#ffffff', PLUM, 0.015),
             circle(0.36, b + 0.44, 0.035, '#ffffff', PLUM, 0.015)]
    write('cap-crown', CAP_AT, (1.4, 1.0), crown)
    antler = []
    for s in (-1, 1):
        x = 0.25 * s
        d = (f'M{P(x, b + 0.12)} Q{P(x + 0.05 * s, b + 0.4)} {P(x + 0.1 * s, b + 0.62)} '
             f'M{P(x + 0.05 * s, b + 0.38)} Q{P(x + 0.2 * s, b + 0.42)} {P(x + 0.26 * s, b + 0.55)} '
             f'M{P(x + 0.02 * s, b + 0.25)} Q{P(x - 0.1 * s, b + 0.35)} {P(x - 0.12 * s, b + 0.45)}')
        antler += [path(d, 'none', PLUM, 0.09), path(d, 'none', '#a86b4a', 0.05)]
    antler += [path(f'M{P(-0.47, b + 0.0)} Q{P(0, b + 0.3)} {P(0.47, b + 0.0)}', 'none', PLUM, 0.08),
               path(f'M{P(-0.47, b + 0.0)} Q{P(0, b + 0.3)} {P(0.47, b + 0.0)}', 'none', '#ff2e4d', 0.045)]
    antler += [ellipse(0.44 * s, b + 0.02, 0.06, 0.1, '#ff2e4d') for s in (-1, 1)]
    write('cap-antlers', CAP_AT, (1.4, 1.0), antler)


if __name__ == '__main__':
    body()
    dresses()
    hairs()
    scarves()
    all_shoes()
    caps()
