#!/usr/bin/env python3
"""Writes tests/play/kitchen_donut_win.play by playing a whole level of the donut kitchen through
`tinsel play -` (seed 7), answering each order as it appears (see kitchen_play.py). Run it from
the repository root after changing the kitchen's scene, art or order lists:
    python3 scripts/make_donut_win_play.py
"""
from kitchen_play import ROOT, Player

pl = Player(7)
intro = '''# The donut kitchen, a whole level to the win panel, through taps only, reached from the
# makeover selection. Written by scripts/make_donut_win_play.py against the orders seed 7
# draws; each order it answers is named in a comment. Fryers, plates, both icings, toppings in
# both orders, juice, every customer served and every coin tapped (twice, as children do).
start
tap @GiveConsent
wait 4
tap Play_Button
frames 1
tap Kitchen_Button
wait 6.6
expect scene == 8
expect scene.name == DonutKitchen
# Entered from the hub with nothing won, the kitchen plays its first level.
expect state name == 1
expect LevelText.text == Level 1
expect state TargetMoney == 0
expect TextCoin.text == 0
expect TargetCoin.text == 0/2
# Every fryer and plate of the donut kitchen is open from the first visit.
expect setting Grill4Lock-donut == 1
expect setting Plate6Lock-donut == 1
expect Plate6.scale ~ 0.8 0.8
# A donut nobody ordered yet stays on its plate; the bin throws it away.
tap DonutButton
tap DonutButton
wait 0.25
expect Grill1.scale ~ 1 1
expect Grill2.scale ~ 1 1
expect Timer1.scale ~ 0.05 0.05
expect Grill1.sprite == Raw
wait 2.85
expect Grill1.sprite == Fried
tap Grill1
tap Grill2
wait 0.25
expect Plate1_Item.sprite == bm
expect Grill1.scale ~ 0 0
# Taken off early, the second is still a plain donut on the next plate.
expect Plate2_Item.sprite == bm
tap ChocolateButton
wait 0.1
tap PinkButton
wait 0.25
expect Plate1_Item.sprite == bmk
expect Plate2_Item.sprite == bmp
# Pink icing does not go on chocolate.
tap PinkButton
expect Plate1_Item.sprite == bmk
# No customer shows an order yet: the tapped plate keeps its donut.
tap Plate1
wait 0.1
expect Plate1_Item.scale ~ 1.5 1.5
expect Plate1_Item.sprite == bmk
tap Bin
expect BinBtn.enabled == false
tap Plate1
tap Plate2
wait 0.3
expect Plate1_Item.scale ~ 0 0
expect Plate2_Item.scale ~ 0 0
tap Bin
expect BinBtn.enabled == true'''
five = [0]  # donuts with both toppings so far: they take them in turn in either order


def fried_grill():
    for i in range(1, 5):
        if pl.num(f'Grill{i}.scale')[0] > 0.9 and pl.q(f'Grill{i}.sprite') == 'Fried':
            return i
    return None


def keep_frying():
    free = sum(1 for i in range(1, 5) if pl.num(f'Grill{i}.scale')[0] <= 0)
    for _ in range(free):
        pl.send('tap DonutButton')


def first_order():
    pl.send('# Fry ahead on every fryer.')
    keep_frying()


def make_donut(name):
    g = fried_grill()
    if g is None:
        keep_frying()
        pl.send('wait 3.1')
        g = fried_grill()
    pl.send(f'tap Grill{g}', 'wait 0.25')
    keep_frying()
    icing = 'ChocolateButton' if 'k' in name else 'PinkButton' if 'p' in name else None
    if icing:
        pl.send(f'tap {icing}', 'wait 0.25')
    tops = [c for c in name[3:] if c in 'tc']
    if len(tops) == 2:
        tops = ['t', 'c'] if five[0] % 2 == 0 else ['c', 't']
        five[0] += 1
    for c in tops:
        pl.send('tap SprinkleButton' if c == 't' else 'tap CoconutButton', 'wait 0.25')


def make(want, n):
    if want == 'fill-glass':
        if pl.num('Juice1.scale')[0] < 1:
            return None
        pl.send(f'# Customer {n} wants juice.', 'tap Drink1', 'wait 0.2')
        return True
    pl.send(f'# Customer {n} wants {want}.')
    make_donut(want)
    return 'Plate1', 'Plate1_Item'


pl.send(intro)
pl.play_level(make, first_order=first_order)
tail = pl.won() + '''
# Won from the hub, the level counts on the donut board of the kitchen choice.
expect setting won_donut_1 == 1
expect setting donut_2 == 1
''' + pl.next_level('''expect scene == 8
expect state name == 2
expect LevelText.text == Level 2''', 2)  # the loading screen on the way in asked for one
pl.finish(ROOT / 'tests/play/kitchen_donut_win.play', tail)
