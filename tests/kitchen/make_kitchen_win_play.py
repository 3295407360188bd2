#!/usr/bin/env python3
"""Writes a kitchen's win play-through (tests/play/kitchen_<kitchen>_win.play) by playing a whole
level through `tinsel play -`.

Orders are random, so each play-through is written against what seed 7 draws: this script reads
each order as it appears, answers it with taps, and records every line it sends. The customer
loop, the coins and the level end are the same in every kitchen; each kitchen below says how it
opens, how it cooks what is wanted and which holder serves it. Run it from the repository root
after changing a kitchen's scene, art or order lists:
    python3 tests/kitchen/make_kitchen_win_play.py donut
    python3 tests/kitchen/make_kitchen_win_play.py burger
"""
import pathlib, subprocess, sys
ROOT = pathlib.Path(__file__).resolve().parents[2]


class Driver:
    """One interactive run: lines sent are recorded; `print` answers are read back."""

    def __init__(self):
        self.p = subprocess.Popen([str(ROOT / 'build/tinsel'), 'play', '-', '--fresh', '--seed', '7', '--content',
                                   str(ROOT / 'content')], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.script = []

    def send(self, *lines):
        for l in lines:
            self.script.append(l); self.p.stdin.write(l + '\n')
        self.p.stdin.flush()

    def q(self, query):
        self.p.stdin.write(f'print {query}\n'); self.p.stdin.flush()
        while True:
            line = self.p.stdout.readline()
            if not line: raise SystemExit('ended')
            if line.startswith(query + ' = '): return line.split(' = ', 1)[1].strip()
            print('game says:', line.strip(), file=sys.stderr)  # a failed expect or an error

    def num(self, query): return [float(x) for x in self.q(query).split()]

    def close(self):
        self.p.stdin.close()
        return self.p.stdout.read()


class Kitchen:
    """What every kitchen's level looks like from outside; a kitchen fills in the rest."""
    out = intro = None
    reload_check = ''   # how the tail sees the kitchen again after "next level"
    interstitials = 1   # adverts asked for once "next level" is pressed

    def __init__(self, d): self.d = d

    def serve_from(self, holder, item):
        """Taps a holder twice (as children do); an item nobody takes any more goes in the bin."""
        d = self.d
        d.send(f'tap {holder}', f'tap {holder}', 'wait 0.6')
        if d.num(f'{item}.scale')[0] > 0 and d.num('bg.scale')[0] > 0:
            d.send('# Too late: that customer has gone. Into the bin with it.', 'tap Bin', f'tap {holder}', 'tap Bin', 'wait 0.3')
        if d.num('bg.scale')[0] > 0: d.send(f'expect {item}.scale ~ 0 0')

    def first_order(self): pass

    def serve(self, n, want):
        """Answers slot `want` of customer n; False when it cannot be served yet."""
        raise NotImplementedError


class Donut(Kitchen):
    out = 'kitchen_donut_win.play'
    reload_check = 'expect scene == 8'
    interstitials = 2  # the loading screen on the way in asked for one
    intro = '''# The donut kitchen, a whole level to the win panel, through taps only, reached from the
# makeover selection. Written by tests/kitchen/make_kitchen_win_play.py against the orders seed 7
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

    def __init__(self, d):
        super().__init__(d)
        self.five = 0

    def fried_grill(self):
        for i in range(1, 5):
            if self.d.num(f'Grill{i}.scale')[0] > 0.9 and self.d.q(f'Grill{i}.sprite') == 'Fried': return i
        return None

    def keep_frying(self):
        free = sum(1 for i in range(1, 5) if self.d.num(f'Grill{i}.scale')[0] <= 0)
        for _ in range(free): self.d.send('tap DonutButton')

    def first_order(self):
        self.d.send('# Fry ahead on every fryer.'); self.keep_frying()

    def make_donut(self, name):
        d = self.d
        g = self.fried_grill()
        if g is None:
            self.keep_frying(); d.send('wait 3.1'); g = self.fried_grill()
        d.send(f'tap Grill{g}', 'wait 0.25')
        self.keep_frying()
        icing = 'ChocolateButton' if 'k' in name else 'PinkButton' if 'p' in name else None
        if icing: d.send(f'tap {icing}', 'wait 0.25')
        tops = [c for c in name[3:] if c in 'tc']
        if len(tops) == 2:
            tops = ['t', 'c'] if self.five % 2 == 0 else ['c', 't']
            self.five += 1
        for c in tops:
            d.send('tap SprinkleButton' if c == 't' else 'tap CoconutButton', 'wait 0.25')

    def serve(self, n, want):
        d = self.d
        if want == 'fill-glass':
            if d.num('Juice1.scale')[0] < 1: return False
            d.send(f'# Customer {n} wants juice.', 'tap Drink1', 'wait 0.2')
            return True
        d.send(f'# Customer {n} wants {want}.')
        self.make_donut(want)
        self.serve_from('Plate1', 'Plate1_Item')
        return True


class Burger(Kitchen):
    out = 'kitchen_burger_win.play'
    reload_check = 'expect scene.name == Burger'
    intro = '''# The burger kitchen with its hot-dog station, a whole level to the win panel, through taps
# only. Written by tests/kitchen/make_kitchen_win_play.py against the orders seed 7 draws; each
# order it answers is named in a comment. Chicken, patties and sausages on the shared grills,
# buns and hot-dog buns on the shared plates, toppings and sauces, chips, cola, every customer
# served and every coin tapped (twice, as children do).
load Burger
frames 2
expect scene.name == Burger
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

    def grill_with(self, sprite):
        for i in range(1, 7):
            if self.d.num(f'Grill{i}.scale')[0] > 0.9 and self.d.q(f'Grill{i}.sprite') == sprite: return i
        return None

    def cooked(self, piece):
        """A grill holding that piece cooked, frying one first if none is there or cooking."""
        d = self.d
        button, done = self.PIECES[piece]
        g = self.grill_with(done)
        if g is None:
            if self.grill_with(self.RAW[piece]) is None: d.send(f'tap {button}')
            d.send('wait 3.1'); g = self.grill_with(done)
        return g

    def fry_ahead(self):
        # One of each piece cooking on the grills, so the next order finds it ready.
        for piece, (button, done) in self.PIECES.items():
            if self.grill_with(done) is None and self.grill_with(self.RAW[piece]) is None: self.d.send(f'tap {button}')

    def first_order(self):
        self.d.send('# Grill ahead: a chicken piece, a patty and a sausage; chips in the fryer.',)
        self.fry_ahead()
        self.d.send('tap ChipsFryer')

    def serve(self, n, want):
        d = self.d
        if want == 'fill-glass':
            for k in range(1, 4):
                if d.q(f'Glass{k}.sprite') == 'fill-glass' and d.num(f'Glass{k}.scale')[0] >= 1:
                    d.send(f'# Customer {n} wants cola.', f'tap Drink{k}', 'wait 0.6')
                    return True
            return False
        if want == 'chips':
            for k in range(1, 4):
                if d.num(f'Chips{k}.scale')[0] >= 1:
                    d.send(f'# Customer {n} wants chips.')
                    self.serve_from(f'Tray{k}', f'Chips{k}')
                    d.send('tap ChipsFryer')
                    return True
            return False
        d.send(f'# Customer {n} wants {want}.')
        if want == 'Fill-Chicken-Piece':
            d.send(f'tap Grill{self.cooked("chicken")}', 'wait 0.25')
        elif want.startswith('ht'):
            d.send('tap HotdogBunButton', 'wait 0.25', f'tap Grill{self.cooked("sausage")}', 'wait 0.25')
            if want != 'ht-meat': d.send('tap MustardButton' if want == 'ht-yellow' else 'tap KetchupButton', 'wait 0.25')
        else:
            d.send('tap BunButton', 'wait 0.25', f'tap Grill{self.cooked("patty")}', 'wait 0.25')
            for letter in want[2:]: d.send(f'tap {self.TOPPING[letter]}', 'wait 0.25')
        d.send(f'expect Plate1_Item.sprite == {want}')
        self.fry_ahead()
        self.serve_from('Plate1', 'Plate1_Item')
        return True


KITCHENS = {'donut': Donut, 'burger': Burger}


def play(kitchen_class):
    d = Driver()
    k = kitchen_class(d)
    for l in k.intro.split('\n'): d.send(l)
    served = coins = 0
    first = True
    for step in range(600):
        if d.num('LevelComplete.scale')[0] > 0 or d.num('LevelFailed.scale')[0] > 0: break
        for n in range(1, 5):
            if d.num(f'Character{n}-coin.scale')[0] > 0.29:
                d.send(f'# Customer {n} leaves a coin: tap it (twice, as children do).', f'tap Character{n}-coin',
                       f'tap Character{n}-coin', 'wait 0.2')
                coins += 1
        waiting = []
        for n in range(1, 5):
            x = d.num(f'Character{n}.local')[0]
            if x > -10 and d.num(f'C{n}_Order.scale')[0] > 0.59:
                waiting.append((d.num(f'C{n}_Patience.scale')[1], n))
        waiting.sort()
        acted = False
        if d.num('bg.scale')[0] <= 0: break
        if waiting and first:
            k.first_order(); first = False
        for _, n in waiting:
            for s in range(1, 4):
                want = d.q(f'C{n}_Order{s}.sprite')
                if want == 'order_complete': continue
                if not k.serve(n, want): continue
                served += 1; acted = True
                break
            if acted: break
        if not acted: d.send('wait 0.5')
    d.send('# The level is over: every customer served, every coin tapped.',
           'expect LevelComplete.scale ~ 1.1 1.2', 'expect LevelFailed.scale ~ 0 0')
    money = d.q('TextCoin.text')
    hearts = d.q('TargetCoin.text')
    print('served', served, 'coins', coins, 'money', money, 'hearts', hearts, file=sys.stderr)
    tail = f"""expect CoinEarnedComplete.text == Earn {money}
expect state TargetMoney == {money}
expect setting coin == {money}
expect TextCoin.text == {money}
# Hearts: customers who went home with a full order.
expect TargetCoin.text == {hearts}
expect Character1-coin.scale ~ 0 0
expect Character2-coin.scale ~ 0 0
expect Character3-coin.scale ~ 0 0
expect Character4-coin.scale ~ 0 0
expect log.errors == 0
# The panel covers the kitchen: the station buttons are put away.
expect bg.scale ~ 0 0
tap RateButton
expect pages.last == https://tinsel.example/store
# Next level: a double tap starts one new level, with an interstitial.
tap NextButton
tap NextButton
frames 2
{k.reload_check}
expect ads.interstitial == {k.interstitials}
expect state TargetMoney == 0
expect setting coin == {money}
expect TextCoin.text == {money}
expect LevelComplete.scale ~ 0 0
expect log.errors == 0"""
    report = d.close()
    print(report, file=sys.stderr)
    (ROOT / 'tests/play' / k.out).write_text('\n'.join(d.script + tail.split('\n')) + '\n')


if __name__ == '__main__':
    names = sys.argv[1:] or list(KITCHENS)
    for name in names:
        if name not in KITCHENS: raise SystemExit(f'unknown kitchen {name!r}; known: {", ".join(KITCHENS)}')
        play(KITCHENS[name])
