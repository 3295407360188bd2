#!/usr/bin/env python3
"""Writes tests/play/kitchen_burger_win.play by playing a whole level of the burger kitchen and
its hot-dog station through `tinsel play -` (seed 7), answering each order as it appears (see
kitchen_play.py). Run it from the repository root after changing the kitchen's scene, art or
order lists:
    python3 scripts/make_burger_win_play.py
"""
from kitchen_play import ROOT, Player

pl = Player(7)
intro = '''# The burger kitchen with its hot-dog station, a whole level to the win panel, through taps
# only. Written by scripts/make_burger_win_play.py against the orders seed 7 draws; each
# order it answers is named in a comment. Chicken, patties and sausages on the shared grills,
# buns and hot-dog buns on the shared plates, toppings and sauces, chips, cola, every customer
# served and every coin tapped (twice, as children do).
set consent 1
load KitchenSplash
wait 4.1
# Level 1 of the burger level screen: its keys are the bare level numbers.
tap 1
frames 2
expect scene.name == Burger
expect state name == 1
expect LevelText.text == Level 1
expect state TargetMoney == 0
expect TextCoin.text == 0
expect TargetCoin.text == 0/2
# Glasses 1 and 2 are poured as the kitchen opens; the third waits full.
expect Glass3.sprite == fill-glass
wait 3.1
expect Glass1.sprite == fill-glass
expect Glass2.sprite == fill-glass'''
# Which button puts each piece on a grill, and its cooked picture there.
PIECES = {'chicken': ('ChickenButton', 'Fill-Chicken-Piece'), 'patty': ('PattyButton', 'meat-cooked'),
          'sausage': ('SausageButton', 'susage-cooked')}
RAW = {'chicken': 'Chicken-Raw', 'patty': 'meat-raw', 'sausage': 'susage-raw'}
TOPPING = {'t': 'TomatoButton', 'p': 'SpinachButton', 'o': 'OnionButton', 'c': 'CheeseButton'}


def grill_with(sprite):
    for i in range(1, 7):
        if pl.num(f'Grill{i}.scale')[0] > 0.9 and pl.q(f'Grill{i}.sprite') == sprite:
            return i
    return None


def cooked(piece):
    """A grill holding that piece cooked, frying one first if none is there or cooking."""
    button, done = PIECES[piece]
    g = grill_with(done)
    if g is None:
        if grill_with(RAW[piece]) is None:
            pl.send(f'tap {button}')
        pl.send('wait 3.1')
        g = grill_with(done)
    return g


def fry_ahead():
    # One of each piece cooking on the grills, so the next order finds it ready.
    for piece, (button, done) in PIECES.items():
        if grill_with(done) is None and grill_with(RAW[piece]) is None:
            pl.send(f'tap {button}')


def first_order():
    pl.send('# Grill ahead: a chicken piece, a patty and a sausage; chips in the fryer.')
    fry_ahead()
    pl.send('tap ChipsFryer')


def make(want, n):
    if want == 'fill-glass':
        for k in range(1, 4):
            if pl.q(f'Glass{k}.sprite') == 'fill-glass' and pl.num(f'Glass{k}.scale')[0] >= 1:
                pl.send(f'# Customer {n} wants cola.', f'tap Drink{k}', 'wait 0.6')
                return True
        return None
    if want == 'chips':
        for k in range(1, 4):
            if pl.num(f'Chips{k}.scale')[0] >= 1:
                pl.send(f'# Customer {n} wants chips.')
                pl.serve(f'Tray{k}', f'Chips{k}')
                pl.send('tap ChipsFryer')
                return True
        return None
    pl.send(f'# Customer {n} wants {want}.')
    if want == 'Fill-Chicken-Piece':
        pl.send(f'tap Grill{cooked("chicken")}', 'wait 0.25')
    elif want.startswith('ht'):
        pl.send('tap HotdogBunButton', 'wait 0.25', f'tap Grill{cooked("sausage")}', 'wait 0.25')
        if want != 'ht-meat':
            pl.send('tap MustardButton' if want == 'ht-yellow' else 'tap KetchupButton', 'wait 0.25')
    else:
        pl.send('tap BunButton', 'wait 0.25', f'tap Grill{cooked("patty")}', 'wait 0.25')
        for letter in want[2:]:
            pl.send(f'tap {TOPPING[letter]}', 'wait 0.25')
    pl.send(f'expect Plate1_Item.sprite == {want}')
    fry_ahead()
    pl.serve('Plate1', 'Plate1_Item')
    return True


pl.send(intro)
pl.play_level(make, first_order=first_order)
tail = pl.won() + '''
# The win opens level 2 on the board it was chosen on, the bare numbers, and on no other.
expect setting won_1 == 1
expect setting 2 == 1
expect setting burger_2 == 0
''' + pl.next_level('''expect scene.name == Burger
expect state name == 2
expect LevelText.text == Level 2''', 1)
pl.finish(ROOT / 'tests/play/kitchen_burger_win.play', tail)
