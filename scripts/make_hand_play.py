"""Writes tests/play/kitchen_donut_first_serve.play: a child's first donut level, following the
pointing hand through the first serve, as seed 7 draws it.

The hand's object sits on the point a press would use (a hit box's centre), so each step reads
where it is, finds the button, fryer, plate or glass there, and taps it. Rerun after changing
the donut kitchen's content or the hand.
"""
import pathlib

from kitchen_play import ROOT, Player

CANDIDATES = (['DonutButton', 'ChocolateButton', 'PinkButton', 'SprinkleButton', 'CoconutButton'] +
              [f'Grill{n}' for n in range(1, 5)] + [f'Plate{n}' for n in range(1, 7)] +
              [f'Drink{n}' for n in range(1, 4)])


def main():
    p = Player()
    p.send('# A first donut level on a phone: the hand waits for the first order, then points at',
           '# the next useful touch (a juice to hand over, the fryer button, the fried donut, an',
           '# icing, the dish a customer wants) until a first customer is served in full. It never',
           '# takes a press: the first press lands on the button under its picture.',
           '# Written by scripts/make_hand_play.py (seed 7).',
           'viewport 1560 720', 'load DonutKitchen', 'wait 5', 'expect Hand_Ind_Art.enabled == false')
    at = {name: p.num(f'{name}.position') for name in CANDIDATES}
    first = True
    for _ in range(400):
        if p.q('setting first_served_donut') == '1':
            break
        if p.q('Hand_Ind_Art.enabled') != 'true':
            p.send('wait 0.2')
            continue
        x, y, _z = p.num('Hand_Ind.position')
        name = min((n for n in CANDIDATES if abs(at[n][0] - x) < 0.01), key=lambda n: abs(at[n][1] - y))
        p.send(f'expect Hand_Ind.position ~ {x:g} {y:g}')
        if first and name == 'DonutButton':
            # Pressed through the hand's picture, just above the point it touches.
            p.send('# Pressed through the picture of the hand: the button under it takes it.',
                   f'press {x:g} {y + 0.3:g}', 'release', 'wait 0.3', 'expect Grill1.sprite == Raw')
            first = False
        else:
            p.send(f'tap {name}', 'wait 0.3')
    else:
        raise SystemExit('no customer served in full')
    p.send('# Served: the hand goes, for good, and stays away for the rest of the level.',
           'expect TargetCoin.text == 1/2', 'expect TargetCoin/HeartPip1.sprite == HeartPip_Full',
           'expect TargetCoin/HeartPip2.sprite == HeartPip_Empty', 'expect setting first_served_donut == 1',
           'expect Hand_Ind_Art.enabled == false', 'wait 8', 'expect Hand_Ind_Art.enabled == false',
           'expect log.errors == 0')
    # Waits in a row (looking for the hand while a donut fries) read better as one.
    lines = []
    for line in p.script:
        if line.startswith('wait ') and lines and lines[-1].startswith('wait '):
            lines[-1] = f'wait {float(lines[-1][5:]) + float(line[5:]):g}'
        else:
            lines.append(line)
    out = ROOT / 'tests/play/kitchen_donut_first_serve.play'
    out.write_text('\n'.join(lines) + '\n')
    print('wrote', out)


if __name__ == '__main__':
    main()
