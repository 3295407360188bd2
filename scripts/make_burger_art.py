#!/usr/bin/env python3
"""Writes the burger kitchen's art (content/art/Kitchen/Burger/).

The burger pictures are built from layers, one file per name the topping buttons can build
("bb" and a letter per topping in the order added: t tomato, p spinach, o onion, c cheese), so
each burger shows its toppings stacked in the order the child added them. Rerun after changing
a layer:
    python3 scripts/make_burger_art.py
"""
import itertools, pathlib

OUT = pathlib.Path(__file__).resolve().parents[1] / 'content/art/Kitchen/Burger'
INK = '#4a2040'


def svg(body, w=100, h=100, px=None):
    pw, ph = px or (w, h)
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{pw}" height="{ph}" viewBox="0 0 {w} {h}">{body}</svg>'


def write(name, body, w=100, h=100, px=None):
    """px: the picture's size in pixels (100 = one world unit) when it is not its drawing's."""
    (OUT / f'{name}.svg').write_text(svg(body, w, h, px))


# ---- burger layers, drawn bottom up; each returns (svg, thickness) at the given top y --------
def bottom_bun(y):
    return f'<path d="M12,{y} L88,{y} Q88,{y+14} 76,{y+14} L24,{y+14} Q12,{y+14} 12,{y}Z" fill="#f0a94a" stroke="{INK}" stroke-width="4"/>', 14


def patty(y):
    return (f'<rect x="8" y="{y}" width="84" height="13" rx="6.5" fill="#7a4322" stroke="{INK}" stroke-width="4"/>'
            f'<path d="M22,{y+4} l6,5 M44,{y+4} l6,5 M66,{y+4} l6,5" stroke="#4e2a14" stroke-width="3"/>'), 11


def tomato(y):
    return (f'<rect x="12" y="{y}" width="36" height="11" rx="5" fill="#ff4d3d" stroke="{INK}" stroke-width="3"/>'
            f'<rect x="52" y="{y}" width="36" height="11" rx="5" fill="#ff4d3d" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="30" cy="{y+5.5}" r="2.5" fill="#ffd0c8"/><circle cx="70" cy="{y+5.5}" r="2.5" fill="#ffd0c8"/>'), 10


def spinach(y):
    return (f'<path d="M6,{y+4} Q14,{y-4} 22,{y+4} Q30,{y-4} 38,{y+4} Q46,{y-4} 54,{y+4} Q62,{y-4} 70,{y+4} '
            f'Q78,{y-4} 86,{y+4} Q94,{y-2} 94,{y+9} L6,{y+9}Z" fill="#3dbb4a" stroke="{INK}" stroke-width="3"/>'), 9


def onion(y):
    return (f'<ellipse cx="31" cy="{y+5}" rx="19" ry="5.5" fill="#fff" stroke="#b04fb0" stroke-width="3.5"/>'
            f'<ellipse cx="69" cy="{y+5}" rx="19" ry="5.5" fill="#fff" stroke="#b04fb0" stroke-width="3.5"/>'), 10


def cheese(y):
    return (f'<path d="M10,{y} L90,{y} L90,{y+7} L72,{y+7} L66,{y+15} L60,{y+7} L36,{y+7} L30,{y+14} L24,{y+7} '
            f'L10,{y+7}Z" fill="#ffd23f" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'), 7


def top_bun(y):
    return (f'<path d="M10,{y} Q10,{y-26} 50,{y-26} Q90,{y-26} 90,{y}Z" fill="#f6b352" stroke="{INK}" stroke-width="4"/>'
            f'<ellipse cx="36" cy="{y-16}" rx="3" ry="1.8" fill="#fff6dc"/><ellipse cx="52" cy="{y-20}" rx="3" ry="1.8" fill="#fff6dc"/>'
            f'<ellipse cx="64" cy="{y-13}" rx="3" ry="1.8" fill="#fff6dc"/><ellipse cx="44" cy="{y-10}" rx="3" ry="1.8" fill="#fff6dc"/>')


TOPPING = {'t': tomato, 'p': spinach, 'o': onion, 'c': cheese}


def burger(letters):
    # Stacked from the bottom bun up, each layer drawn over the one below, then the top bun.
    body, y = '', 90
    for layer in [bottom_bun, patty] + [TOPPING[l] for l in letters]:
        y -= layer(0)[1]
        body += layer(y)[0]
    return body + top_bun(y + 2)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for k in range(5):
        for combo in itertools.permutations('tpoc', k):
            write('bb' + ''.join(combo), burger(combo))
    # The open bun: the two halves side by side, cut faces up, nothing on them yet.
    open_bun = (f'<g transform="translate(-4 4) scale(0.6)"><path d="M12,60 Q12,96 50,96 Q88,96 88,60Z" fill="#f0a94a" stroke="{INK}" stroke-width="7"/>'
                f'<ellipse cx="50" cy="60" rx="38" ry="9" fill="#ffe9c0" stroke="{INK}" stroke-width="6"/></g>'
                f'<g transform="translate(44 4) scale(0.6)">{top_bun(96)}<ellipse cx="50" cy="96" rx="40" ry="8" fill="#ffe9c0" stroke="{INK}" stroke-width="6"/></g>')
    write('burger_icon', open_bun)
    write('meat-raw', f'<ellipse cx="50" cy="52" rx="40" ry="24" fill="#f08a8a" stroke="{INK}" stroke-width="5"/>'
          f'<circle cx="36" cy="46" r="3" fill="#ffc4c4"/><circle cx="60" cy="58" r="3" fill="#ffc4c4"/><circle cx="58" cy="42" r="2.5" fill="#ffc4c4"/>')
    write('meat-cooked', f'<ellipse cx="50" cy="52" rx="40" ry="24" fill="#7a4322" stroke="{INK}" stroke-width="5"/>'
          f'<path d="M28,40 l14,22 M48,36 l14,24 M68,40 l8,14" stroke="#4e2a14" stroke-width="4" stroke-linecap="round"/>')
    drum = ('<path d="M56,60 L78,82" stroke="{ink}" stroke-width="17" stroke-linecap="round"/>'
            '<path d="M56,60 L78,82" stroke="#fff7ea" stroke-width="9" stroke-linecap="round"/>'
            '<circle cx="80" cy="86" r="6" fill="#fff7ea" stroke="{ink}" stroke-width="3"/><circle cx="86" cy="80" r="6" fill="#fff7ea" stroke="{ink}" stroke-width="3"/>'
            '<ellipse cx="42" cy="42" rx="30" ry="26" transform="rotate(-40 42 42)" fill="{meat}" stroke="{ink}" stroke-width="5"/>'
            '<circle cx="32" cy="34" r="3" fill="{spot}"/><circle cx="46" cy="28" r="2.5" fill="{spot}"/><circle cx="40" cy="48" r="2.5" fill="{spot}"/>')
    write('Chicken-Raw', drum.format(ink=INK, meat='#ffd0b0', spot='#ffe6d6'))
    write('Fill-Chicken-Piece', drum.format(ink=INK, meat='#e88f2a', spot='#ffc35a'))
    sausage = ('<rect x="10" y="38" width="80" height="24" rx="12" fill="{c}" stroke="' + INK + '" stroke-width="5"/>'
               '<path d="M30,44 l6,12 M48,44 l6,12 M66,44 l6,12" stroke="{m}" stroke-width="3" stroke-linecap="round"/>')
    write('susage-raw', sausage.format(c='#f59a9a', m='#f59a9a'))
    write('susage-cooked', sausage.format(c='#c0502a', m='#7a2a10'))
    # The sausage pokes out of both ends of its bun, so a hot dog never looks like a burger.
    hb = (f'<path d="M14,56 Q14,84 50,84 Q86,84 86,56 Q86,50 80,52 L20,52 Q14,50 14,56Z" fill="#f0a94a" stroke="{INK}" stroke-width="5"/>')
    hb_back = f'<path d="M18,56 Q18,34 50,34 Q82,34 82,56Z" fill="#ffe9c0" stroke="{INK}" stroke-width="5"/>'
    dog = f'<rect x="2" y="36" width="96" height="20" rx="10" fill="#c0502a" stroke="{INK}" stroke-width="4"/>'
    zig = lambda c: f'<path d="M8,46 L18,40 L28,48 L38,40 L48,48 L58,40 L68,48 L78,40 L90,46" fill="none" stroke="{c}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
    write('ht', hb_back + hb)
    write('ht-meat', hb_back + dog + hb)
    write('ht-yellow', hb_back + dog + zig('#ffd400') + hb)
    write('ht-red', hb_back + dog + zig('#e8202a') + hb)
    fries = ''.join(f'<rect x="{x}" y="{y}" width="9" height="46" rx="3" fill="#ffd84a" stroke="{INK}" stroke-width="3" transform="rotate({r} {x+4} {y+40})"/>'
                    for x, y, r in [(26, 14, -12), (38, 8, -4), (50, 10, 4), (62, 14, 12), (32, 20, -6), (56, 18, 8)])
    carton = f'<path d="M22,42 L78,42 L70,92 L30,92Z" fill="#e8202a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/><path d="M34,60 Q50,72 66,60" fill="none" stroke="#ffd84a" stroke-width="5" stroke-linecap="round"/>'
    write('chips', fries + carton)
    write('ChipsTray', f'<rect x="8" y="8" width="114" height="34" rx="14" fill="#ff9f43" stroke="{INK}" stroke-width="6"/><rect x="22" y="16" width="86" height="14" rx="7" fill="#ffd19a"/>', 130, 50)
    write('ChipsFryer', f'<rect x="8" y="34" width="144" height="80" rx="24" fill="#8e99a8" stroke="{INK}" stroke-width="7"/>'
          f'<ellipse cx="80" cy="46" rx="62" ry="16" fill="#ffcf4a" stroke="{INK}" stroke-width="5"/>'
          f'<path d="M40,46 L40,10 L120,10 L120,46" fill="#c9d1dc" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
          f'<path d="M52,12 L52,44 M68,12 L68,44 M84,12 L84,44 M100,12 L100,44" stroke="#8e99a8" stroke-width="3"/>'
          f'<g transform="translate(46 56) scale(0.62)">{fries}{carton}</g>', 160, 120)
    write('Grill', f'<rect x="6" y="14" width="128" height="78" rx="20" fill="#5d6570" stroke="{INK}" stroke-width="7"/>'
          f'<path d="M24,36 L116,36 M24,52 L116,52 M24,68 L116,68" stroke="#2e333a" stroke-width="6" stroke-linecap="round"/>'
          f'<circle cx="36" cy="86" r="4" fill="#ff6b3d"/><circle cx="104" cy="86" r="4" fill="#ff6b3d"/>', 140, 100)
    glass = (75, 75)
    write('glass-empty', px=glass, body=f'<path d="M28,18 L72,18 L66,92 L34,92Z" fill="#eef8ff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    write('fill-glass', px=glass, body=f'<path d="M28,18 L72,18 L66,92 L34,92Z" fill="#eef8ff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
          f'<path d="M31,34 L69,34 L66,88 L34,88Z" fill="#7a3b1e"/><circle cx="42" cy="50" r="3" fill="#c98a5a"/><circle cx="56" cy="66" r="2.5" fill="#c98a5a"/>'
          f'<path d="M58,4 L52,40" stroke="#ff4d6d" stroke-width="6" stroke-linecap="round"/><circle cx="66" cy="24" r="8" fill="#ffd84a" stroke="{INK}" stroke-width="3"/>')
    write('DrinkMachine', f'<rect x="8" y="6" width="244" height="150" rx="26" fill="#3d9be9" stroke="{INK}" stroke-width="7"/>'
          f'<rect x="26" y="22" width="208" height="44" rx="14" fill="#fff" stroke="{INK}" stroke-width="5"/>'
          f'<path d="M60,44 q10,-14 20,0 t20,0 t20,0 t20,0 t20,0 t20,0" fill="none" stroke="#e8202a" stroke-width="5" stroke-linecap="round"/>'
          + ''.join(f'<rect x="{x}" y="84" width="30" height="26" rx="6" fill="#c9d1dc" stroke="{INK}" stroke-width="4"/>' for x in (40, 115, 190)),
          260, 170)
    # Round buttons: a white disc with the thing it brings.
    button = lambda inner: (f'<circle cx="65" cy="65" r="60" fill="#fff" stroke="{INK}" stroke-width="6"/>'
                            f'<g transform="translate(20 20) scale(0.9)">{inner}</g>')
    raw_chicken = drum.format(ink=INK, meat='#ffd0b0', spot='#ffe6d6')
    write('Btn_Chicken', button(raw_chicken), 130, 130)
    write('Btn_Patty', button(f'<ellipse cx="50" cy="52" rx="40" ry="24" fill="#f08a8a" stroke="{INK}" stroke-width="5"/>'), 130, 130)
    write('Btn_Sausage', button(sausage.format(c='#f59a9a', m='#f59a9a')), 130, 130)
    # The two buns must not look alike at 48 px: a round sesame burger bun, shut, and a long
    # hot-dog bun lying across, split along its length.
    write('Btn_Bun', f'<circle cx="65" cy="65" r="60" fill="#fff" stroke="{INK}" stroke-width="6"/>'
          '<path d="M26,80 L104,80 Q104,96 90,96 L40,96 Q26,96 26,80Z" fill="#e89a3f" stroke="#4a2040" stroke-width="5" stroke-linejoin="round"/>'
          '<path d="M22,72 Q22,32 65,32 Q108,32 108,72 Q108,76 102,76 L28,76 Q22,76 22,72Z" fill="#f4a94a" stroke="#4a2040" stroke-width="5" stroke-linejoin="round"/>'
          '<path d="M34,52 Q44,40 58,38" fill="none" stroke="#ffd08a" stroke-width="5" stroke-linecap="round"/>'
          + ''.join(f'<ellipse cx="{x}" cy="{y}" rx="4" ry="2.4" fill="#fff6dc" transform="rotate({r} {x} {y})"/>'
                    for x, y, r in ((50, 56, -20), (66, 46, 0), (82, 54, 20), (62, 62, 0), (92, 64, 0), (38, 66, 0))), 130, 130)
    write('Btn_HotdogBun', f'<circle cx="65" cy="65" r="60" fill="#fff" stroke="{INK}" stroke-width="6"/>'
          '<g transform="rotate(-18 65 65)"><path d="M14,66 Q14,50 30,50 L100,50 Q116,50 116,66 Q116,84 100,84 L30,84 Q14,84 14,66Z" fill="#f4a94a" stroke="#4a2040" stroke-width="5"/>'
          '<path d="M22,62 Q65,74 108,62" fill="none" stroke="#4a2040" stroke-width="5" stroke-linecap="round"/>'
          '<path d="M24,64 Q65,76 106,64 Q65,68 24,64Z" fill="#ffe9c0"/>'
          '<path d="M28,56 Q60,52 96,55" fill="none" stroke="#ffd08a" stroke-width="4" stroke-linecap="round"/></g>', 130, 130)
    write('Btn_Tomato', button(f'<circle cx="50" cy="54" r="34" fill="#ff4d3d" stroke="{INK}" stroke-width="5"/>'
                               f'<path d="M38,22 L50,30 L62,22 L56,34 L44,34Z" fill="#3dbb4a" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
                               f'<ellipse cx="38" cy="46" rx="6" ry="4" fill="#ffb0a8"/>'), 130, 130)
    write('Btn_Spinach', button(f'<path d="M50,88 Q14,70 20,36 Q44,10 80,22 Q90,60 50,88Z" fill="#3dbb4a" stroke="{INK}" stroke-width="5"/>'
                                f'<path d="M50,86 Q54,52 74,28" fill="none" stroke="#1f7a2a" stroke-width="4" stroke-linecap="round"/>'), 130, 130)
    write('Btn_Onion', button(f'<circle cx="50" cy="52" r="34" fill="#fff" stroke="#b04fb0" stroke-width="6"/>'
                              f'<circle cx="50" cy="52" r="22" fill="none" stroke="#b04fb0" stroke-width="5"/><circle cx="50" cy="52" r="10" fill="none" stroke="#b04fb0" stroke-width="4"/>'), 130, 130)
    write('Btn_Cheese', button(f'<path d="M14,70 L86,70 L86,36 L14,56Z" fill="#ffd23f" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                               f'<circle cx="40" cy="60" r="5" fill="#f0b020"/><circle cx="66" cy="54" r="4" fill="#f0b020"/>'), 130, 130)
    bottle = lambda c, cap: (f'<path d="M34,36 L66,36 L70,90 L30,90Z" fill="{c}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                             f'<path d="M42,36 L46,14 L54,14 L58,36Z" fill="{cap}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
                             f'<path d="M50,14 L50,4" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    write('Btn_Mustard', button(bottle('#ffd400', '#fff3a0')), 130, 130)
    write('Btn_Ketchup', button(bottle('#e8202a', '#ffb0a8')), 130, 130)


if __name__ == '__main__':
    main()
