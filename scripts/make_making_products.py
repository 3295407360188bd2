#!/usr/bin/env python3
"""Draws the finished cosmetics the making games end on, so each reads as what was made:

    Mascara/Jar, Jar_Mixture      an open mascara tube with its wand and brush beside it
    Blushon/Jar, Jar_Cap          a round compact; its lid is a mirror once flipped open
    EyeShade/Case, Case_Lid       a palette: the big pan for the chosen colour, a row of small
                                  shimmer pans, a mirror lid
    C_Jar (lipstick sticks)       the bullet with a glint

Every glint is a still four-point sparkle: the moving shine sweep means "tap me" in this game,
and the finished product is not a button. The fillings stay the games' own pictures, so the
geometry here keeps them where the scenes put them: blush-on's pan is the half-size mixture
under "Jar_Fill" (140 x 49 px, 31 px above the jar's centre), eyeshadow's the full 200 x 70
mixture at the case's centre, mascara's "Jar_Mixture" 20 px below the jar's centre. Lids hang
below their hinge, which is the picture's centre. Rerun after changing a drawing:
    python3 scripts/make_making_products.py
"""
import os

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content', 'art')
PLUM = '#4a2040'
GOLD = '#ffc93c'
LINE = f'stroke="{PLUM}" stroke-linejoin="round" stroke-linecap="round"'


def sparkle(cx, cy, r, colour='#ffffff', opacity=1.0, outline=False):
    k = 0.18
    d = (f'M{cx},{cy - r} Q{cx + r * k},{cy - r * k} {cx + r},{cy} Q{cx + r * k},{cy + r * k} {cx},{cy + r} '
         f'Q{cx - r * k},{cy + r * k} {cx - r},{cy} Q{cx - r * k},{cy - r * k} {cx},{cy - r}Z')
    edge = f' {LINE} stroke-width="2.5"' if outline else ''
    return f'<path d="{d}" fill="{colour}" opacity="{opacity}"{edge}/>'


def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{"".join(body)}</svg>\n'


def mirror(x, y, w, h, r):
    """A mirror inset: pale glass, two slanted shine streaks and a glint."""
    return [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="#e3f4ff" {LINE} stroke-width="3"/>',
            f'<path d="M{x + w * 0.18},{y + h * 0.8} L{x + w * 0.38},{y + h * 0.2} M{x + w * 0.32},{y + h * 0.85} '
            f'L{x + w * 0.5},{y + h * 0.3}" stroke="#ffffff" stroke-width="7" stroke-linecap="round" opacity="0.9"/>',
            sparkle(x + w * 0.78, y + h * 0.35, min(w, h) * 0.16)]


def mascara():
    # The tube stands in the middle (the filling is drawn in front of its glass), the wand
    # leans beside it with the brush at the bottom, so both halves of a mascara show.
    w, h = 200, 170
    tube = [
        f'<ellipse cx="100" cy="164" rx="62" ry="5" fill="{PLUM}" opacity="0.15"/>',
        f'<rect x="70" y="48" width="60" height="116" rx="24" fill="#e9f6ff" fill-opacity="0.65" {LINE} stroke-width="5"/>',
        f'<rect x="76" y="32" width="48" height="20" rx="6" fill="{GOLD}" {LINE} stroke-width="4"/>',
        f'<path d="M80,39 h40 M80,45 h40" stroke="#e0a020" stroke-width="2.5"/>',
        f'<ellipse cx="100" cy="32" rx="18" ry="4" fill="#2b2b33" {LINE} stroke-width="3"/>',
    ]
    wand = [
        '<g transform="rotate(-14 40 90)">',
        f'<rect x="25" y="6" width="32" height="56" rx="14" fill="#ff6fb5" {LINE} stroke-width="4"/>',
        '<rect x="31" y="14" width="6" height="38" rx="3" fill="#fff" opacity="0.7"/>',
        '<path d="M43,16 v36 M50,16 v36" stroke="#e0509a" stroke-width="3" stroke-linecap="round"/>',
        f'<rect x="26" y="58" width="30" height="12" rx="4" fill="{GOLD}" {LINE} stroke-width="4"/>',
        f'<rect x="38" y="70" width="6" height="42" fill="#c8ccd8" {LINE} stroke-width="2.5"/>',
        # The brush: a fat spiral of bristles, ragged at the edges.
        '<path d="M41,108 l-9,4 l7,3 l-11,4 l11,3 l-12,4 l12,3 l-12,4 l12,3 l-12,4 l12,3 l-11,4 l10,3 l-7,4 l10,4 '
        'l10,-4 l-7,-4 l10,-3 l-11,-4 l12,-3 l-12,-4 l12,-3 l-12,-4 l12,-3 l-12,-4 l12,-3 l-11,-4 l7,-3z" '
        f'fill="#2b2b33" {LINE} stroke-width="2.5"/>',
        '<path d="M41,112 v46" stroke="#8a8a9a" stroke-width="2.5" stroke-linecap="round"/>',
        '</g>',
    ]
    glints = [sparkle(166, 40, 15, '#ffffff', 1, outline=True), sparkle(182, 70, 7, GOLD), sparkle(150, 130, 6, '#ffffff', 0.9)]
    write('Mascara/Jar.svg', svg(w, h, tube + wand + glints))
    # The filling, in "Jar_Mixture"'s own 110 x 100 box: just the inside of the tube.
    fill = [
        '<rect x="32" y="6" width="46" height="90" rx="19" fill="#2b2b33"/>',
        '<rect x="38" y="16" width="7" height="66" rx="3.5" fill="#fff" opacity="0.55"/>',
        '<ellipse cx="55" cy="10" rx="19" ry="4" fill="#5a5a6a"/>',
        sparkle(64, 56, 8, '#ffffff', 0.85),
    ]
    write('Mascara/Jar_Mixture.svg', svg(110, 100, fill))


def blush():
    # A round compact seen a little from above: gold rim, a pan for the blush, a shallow side.
    cx, top, rx, ry, depth = 90, 36, 86, 32, 26
    body = [
        f'<ellipse cx="{cx}" cy="{top + ry + depth + 12}" rx="70" ry="8" fill="{PLUM}" opacity="0.15"/>',
        f'<path d="M{cx - rx},{top} v{depth} a{rx},{ry} 0 0 0 {2 * rx},0 v-{depth}z" fill="#ff9ccc" {LINE} stroke-width="5"/>',
        f'<path d="M{cx - rx + 14},{top + depth + 14} a{rx},{ry} 0 0 0 {2 * rx - 28},0" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.55"/>',
        f'<ellipse cx="{cx}" cy="{top}" rx="{rx}" ry="{ry}" fill="{GOLD}" {LINE} stroke-width="5"/>',
        f'<ellipse cx="{cx}" cy="{top - 2}" rx="75" ry="27" fill="#d95a92" {LINE} stroke-width="3"/>',
        sparkle(28, 70, 7, '#ffffff'), sparkle(150, 76, 5, '#ffffff', 0.9),
        sparkle(170, 10, 12, '#ffffff', 1, outline=True),
    ]
    write('Blushon/Jar.svg', svg(180, 130, body))
    # The lid covers the compact's top when shut; flipped up it stands behind it as a mirror.
    w, h = 190, 150
    hinge = h // 2
    lid = [
        f'<ellipse cx="95" cy="{hinge + 30}" rx="88" ry="33" fill="#ff6fb5" {LINE} stroke-width="5"/>',
        f'<ellipse cx="95" cy="{hinge + 30}" rx="76" ry="25" fill="{GOLD}" {LINE} stroke-width="3"/>',
        f'<ellipse cx="95" cy="{hinge + 30}" rx="66" ry="19" fill="#e3f4ff" {LINE} stroke-width="3"/>',
        f'<path d="M52,{hinge + 40} L70,{hinge + 18} M70,{hinge + 44} L88,{hinge + 20}" stroke="#fff" stroke-width="7" stroke-linecap="round"/>',
        sparkle(128, hinge + 28, 10),
    ]
    write('Blushon/Jar_Cap.svg', svg(w, h, lid))


def palette():
    # A flat case: the chosen colour's big pan in the middle, small shimmer pans below.
    w, h = 220, 190
    case = [
        f'<rect x="8" y="44" width="204" height="140" rx="20" fill="#9b4dd6" {LINE} stroke-width="5"/>',
        '<rect x="16" y="52" width="120" height="8" rx="4" fill="#fff" opacity="0.4"/>',
        f'<ellipse cx="110" cy="95" rx="102" ry="37" fill="#6e2fa8" {LINE} stroke-width="3"/>',
    ]
    for x, colour in ((44, '#fff4fb'), (88, '#ffd23f'), (132, '#ffb0d0'), (176, '#d8c0ff')):
        case += [f'<circle cx="{x}" cy="157" r="15" fill="#6e2fa8" {LINE} stroke-width="3"/>',
                 f'<circle cx="{x}" cy="157" r="11" fill="{colour}"/>',
                 f'<circle cx="{x - 4}" cy="153" r="3" fill="#fff" opacity="0.8"/>']
    case.append(sparkle(206, 44, 13, '#ffffff', 1, outline=True))
    write('EyeShade/Case.svg', svg(w, h, case))
    # The lid covers the whole case when shut (hinge 4 px below the case's top edge).
    w, h = 230, 270
    hinge = h // 2
    lid = [f'<rect x="6" y="{hinge - 4}" width="218" height="136" rx="20" fill="#c796f0" {LINE} stroke-width="5"/>',
           f'<rect x="14" y="{hinge + 4}" width="202" height="120" rx="14" fill="none" stroke="{GOLD}" stroke-width="5"/>']
    lid += mirror(26, hinge + 14, 178, 100, 12)
    lid.append(sparkle(60, hinge + 96, 6, '#ff6fb5'))
    write('EyeShade/Case_Lid.svg', svg(w, h, lid))


LIPSTICKS = ('Red', 'Orange', 'Purple', 'Blue', 'Green')


def lipsticks():
    # The bullet keeps its colour and gloss, and gains a still glint on its slanted tip.
    for name in LIPSTICKS:
        path = os.path.join(ART, f'{name}_Jar.svg')
        with open(path) as f:
            text = f.read()
        start = text.index('>') + 1
        parts = text[start:text.rindex('</svg>')]
        parts = parts.split('<!-- glint -->')[0]
        out = text[:start] + parts + '<!-- glint -->' + sparkle(45, 24, 9) + sparkle(24, 70, 4, '#ffffff', 0.8) + '</svg>\n'
        with open(path, 'w') as f:
            f.write(out)


def write(rel, text):
    with open(os.path.join(ART, rel), 'w') as f:
        f.write(text)


if __name__ == '__main__':
    mascara()
    blush()
    palette()
    lipsticks()
