#!/usr/bin/env python3
"""Writes tests/play/kitchen_fish_win.play or kitchen_pizza_win.play by playing a whole level of
the fish or the pizza kitchen through `tinsel play -` (seed 7), answering each order as it
appears (see kitchen_play.py). Run it from the repository root after changing either
kitchen's scene, art or orders:
    python3 scripts/make_fish_win_play.py fish
    python3 scripts/make_fish_win_play.py pizza 66
The number is the game time after which no more orders are started: a coin earned just before
the end panel is paid as the panel comes, but the level must be won before it. The report names
the panel's time.
"""
import sys
from kitchen_play import ROOT, Player

PIZZA = len(sys.argv) > 1 and sys.argv[1] == 'pizza'
SCENE = 'PizzaKitchen' if PIZZA else 'FishKitchen'
BASE = 'pz' if PIZZA else 'fh'
pl = Player(7)
# What each kind of piece looks like on its grill, raw and done.
LOOK = {'fish': ('PizzaTray', 'PizzaBaked') if PIZZA else ('RawFish', 'fh'), 'steak': ('RawSteak', 'st')}
BUTTON = {'fish': 'FishButton', 'steak': 'SteakButton'}
TOPPING = {'c': 'ChilliButton', 'g': 'SpinachButton', 'o': 'OnionButton'}
GRILLS = 2 if PIZZA else 6   # a first pizza kitchen has two grills open
BOWLS = 1 if PIZZA else 3
GLASSES = 1 if PIZZA else 3
soup_started = [-99.0]


def now():
    return pl.num('time')[0]


def grill_state(i, kind):
    """'done', 'cooking' or None for grill i and a kind of piece."""
    if pl.num(f'Grill{i}.scale')[0] < 0.9:
        return None
    sprite = pl.q(f'Grill{i}.sprite')
    raw, done = LOOK[kind]
    return 'done' if sprite == done else 'cooking' if sprite == raw else None


def put(kind):
    free = free_grills()
    if not free:
        return False
    pl.send(f'tap {BUTTON[kind]}')
    return True


def free_grills():
    return [i for i in range(1, GRILLS + 1) if pl.num(f'Grill{i}.scale')[0] <= 0]


def make_room():
    """Every grill holds the other kind: one of them goes onto Plate1 and into the bin."""
    other = 'steak' if kind_wanted[0] == 'fish' else 'fish'
    for i in range(1, GRILLS + 1):
        if grill_state(i, other) == 'done':
            pl.send('# Every grill is full of the other kind: one goes into the bin.',
                    f'tap Grill{i}', 'wait 0.25', 'tap Bin', 'tap Plate1', 'tap Bin', 'wait 0.3')
            return


kind_wanted = ['fish']


def piece(kind):
    """Takes a done piece of `kind` onto Plate1, putting another on to cook behind it while a
    grill is left for the other kind."""
    kind_wanted[0] = kind
    for _ in range(5):
        states = {i: grill_state(i, kind) for i in range(1, GRILLS + 1)}
        done = [i for i, s in states.items() if s == 'done']
        if done:
            pl.send(f'tap Grill{done[0]}', 'wait 0.25')
            if len(free_grills()) >= 2:
                put(kind)
            return True
        if 'cooking' not in states.values() and not put(kind):
            make_room()
            continue
        pl.send('wait 1')
    return False


def make(want, n):
    if want == 'fill-glass':
        for k in range(1, GLASSES + 1):
            if pl.q(f'Glass{k}.sprite') == 'fill-glass' and pl.num(f'Glass{k}.scale')[0] >= 1:
                pl.send(f'# Customer {n} wants a drink.')
                return f'Drink{k}', f'Glass{k}'
        return None
    if want == 'soup':
        for k in range(1, BOWLS + 1):
            if pl.num(f'Soup{k}_Bowl.scale')[0] >= 1:
                pl.send(f'# Customer {n} wants soup.')
                return f'Soup{k}', f'Soup{k}_Bowl'
        if now() - soup_started[0] > 5.2:
            pl.send('# Soup on.', 'tap SoupButton')
            soup_started[0] = now()
        return None
    kind = 'steak' if want.startswith('st') else 'fish'
    mark = len(pl.script)
    pl.send(f'# Customer {n} wants {want}.')
    if not piece(kind):
        if len(pl.script) == mark + 1:
            pl.script.pop()  # nothing was sent for it
        return None
    for letter in want[2:]:
        pl.send(f'tap {TOPPING[letter]}', 'wait 0.25')
    return 'Plate1', 'Plate1_Item'


# The fish kitchen's level 1 is chosen on its board of the kitchen choice; the pizza kitchen is
# loaded by name (kitchen_menus_pizza.play walks the menus to it) and plays on its board's record.
ENTRY = '''set consent 1
load KitchenSplash
wait 4.1
tap Kitchens_Button
frames 1
tap FishBtn
wait 0.8
tap Fish_1
frames 1
expect state level_board == Fish_
wait 4.1''' if not PIZZA else f'''load {SCENE}
frames 2'''
intro = f'''# The {'pizza' if PIZZA else 'fish'} kitchen, a whole level to the win panel through taps only. Written by
# scripts/make_fish_win_play.py against the orders seed 7 draws; each order it answers is
# named in a comment.
{ENTRY}
expect scene.name == {SCENE}
expect state name == 1
expect LevelText.text == Level 1
expect state TargetMoney == 0
expect TextCoin.text == 0
expect TargetCoin.text == 0/2'''
if PIZZA:
    intro += '''
# A first pizza kitchen has two ovens, one soup bowl and one glass; the rest waits behind padlocks
# that the fish kitchen or buying opens. Its plates are all open.
expect setting Grill3Lock-fish == 0
expect Grill3Lock-fish.scale ~ 1 1
expect Chips2Lock-fish.scale ~ 1 1
expect Drink2Lock-fish.scale ~ 1 1
expect Plate6.scale ~ 0.8 0.8
# Both ovens busy: a third pizza waits.
tap FishButton
tap SteakButton
tap FishButton
expect Grill1.sprite == PizzaTray
expect Grill2.sprite == RawSteak
expect Grill3.scale ~ 0 0
# A pizza tapped before it is baked stays in its oven, raw; it comes out of it baked.
tap Grill1
wait 0.3
expect Plate1_Item.scale ~ 0 0
expect Grill1.sprite == PizzaTray
wait 2.8
expect Grill1.sprite == PizzaBaked
expect Grill2.sprite == st
tap Grill1
tap Grill2
wait 0.25
expect Plate1_Item.sprite == pz
expect Plate2_Item.sprite == st
expect Grill1.scale ~ 0 0
# The oven that baked nothing but pizza, and the one that grilled a steak, both bake a pizza next.
tap FishButton
tap FishButton
expect Grill1.sprite == PizzaTray
expect Grill2.sprite == PizzaTray'''
else:
    intro += '''
# The fish kitchen opens every station of its own, so no padlock shows.
expect setting Grill6Lock-fish == 1
expect setting Plate6Lock-fish == 1
expect setting Chips3Lock-fish == 1
expect setting Drink3Lock-fish == 1
expect Grill3Lock-fish.scale ~ 0 0
expect Drink3Lock-fish.scale ~ 0 0
expect Plate3.scale ~ 0.9 0.9
expect Plate5.scale ~ 0.8 0.8
# Every grill busy: four fish and two steaks, and then nothing more goes on.
tap FishButton
tap FishButton
tap FishButton
tap FishButton
tap SteakButton
tap SteakButton
tap FishButton
tap SteakButton
expect Grill4.sprite == RawFish
expect Grill6.sprite == RawSteak
expect Timer6.scale ~ 0.05 0.05
# A raw fish stays on its grill when tapped.
tap Grill1
wait 0.25
expect Plate1_Item.scale ~ 0 0
expect Grill1.scale ~ 1 1
wait 2.9
expect Grill1.sprite == fh
expect Grill5.sprite == st
tap Grill1
tap Grill5
wait 0.25
expect Plate1_Item.sprite == fh
expect Plate1_Item.scale ~ 1 1
expect Plate2_Item.sprite == st
expect Grill1.scale ~ 0 0'''
glass_binned = ("""# A glass thrown away is poured again by the serving counter: gone for a second, then empty.
expect Glass1.scale ~ 0 0
wait 1.1
expect Glass1.sprite == EmptyGlass
# Binning it while it pours throws nothing away.
tap Drink1
expect Glass1.scale ~ 1 1""" if PIZZA else """# A full glass thrown away comes back empty at once to be poured again by the kitchen's own
# machine; binning it while it pours throws nothing away.
expect Glass1.scale ~ 1 1
expect Glass1.sprite == EmptyGlass
tap Drink1
expect Glass1.scale ~ 1 1""")
intro += f'''
# Chilli twice: the first dish takes it once, the second tap goes to the next dish.
tap ChilliButton
wait 0.25
tap ChilliButton
wait 0.25
expect Plate1_Item.sprite == {BASE}c
expect Plate2_Item.sprite == stc
tap OnionButton
wait 0.25
tap SpinachButton
wait 0.25
expect Plate1_Item.sprite == {BASE}cog
expect Plate1_Item.scale ~ 1.5 1.5
# A dish with chilli, spinach and onion takes no more: the spinach goes to the steak.
tap SpinachButton
wait 0.25
expect Plate1_Item.sprite == {BASE}cog
expect Plate2_Item.sprite == stcg
# Nobody ordered these yet: into the bin.
tap Bin
expect BinBtn.enabled == false
tap Plate1
tap Plate2
wait 0.3
expect Plate1_Item.scale ~ 0 0
expect Plate2_Item.scale ~ 0 0
expect Glass1.sprite == fill-glass
tap Drink1
{glass_binned}
tap Bin
expect BinBtn.enabled == true
wait {3.0 if PIZZA else 4.1}
expect Glass1.sprite == fill-glass
# Soup: a double tap cooks one bowl, under the clock.
tap SoupButton
tap SoupButton
wait 0.5
expect fries_canvas.scale ~ 0.1 0.1
wait 4.7
expect Soup1_Bowl.scale ~ 1 1
expect Soup2_Bowl.scale ~ 0 0
expect fries_canvas.scale ~ 0 0'''
pl.send(intro)
pl.play_level(make, last_serve=float(sys.argv[2]) if len(sys.argv) > 2 else float('inf'))
BOARD = 'pizza_' if PIZZA else 'Fish_'
tail = pl.won() + f'''
# The win is stored on the level's board at once: level 2 opens there, and nowhere else.
expect setting won_{BOARD}1 == 1
expect setting {BOARD}2 == 1
expect setting {BOARD}3 == 0
expect setting 2 == 0
# Home leads to the kitchens' main menu.
tap HomeButtonWin
tap HomeButtonWin
frames 2
expect scene.name == MainMenu
expect log.errors == 0'''
if not PIZZA:
    tail += '''
# Back on the fish board, the won level shows its star and level 2 is open to play.
tap Kitchens_Button
frames 1
tap FishBtn
wait 0.8
expect Fish_1/LevelStar.active == true
expect Fish_2.enabled == true
expect Fish_2/LevelLock.active == false
expect Fish_2/LevelStar.active == false
expect Fish_3.enabled == false
expect Fish_3/LevelLock.active == true
tap Fish_2
frames 1
expect state name == 2
wait 4.1
expect scene.name == FishKitchen
expect LevelText.text == Level 2
expect log.errors == 0'''
pl.finish(ROOT / f'tests/play/kitchen_{"pizza" if PIZZA else "fish"}_win.play', tail)
