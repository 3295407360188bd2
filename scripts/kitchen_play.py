"""Plays a kitchen level through `tinsel play -` and records the lines it sends.

Orders are random, so a kitchen's win play-through is written against what one seed draws: a
`Player` reads each order as it appears, answers it with taps through the kitchen's own
`make(want, customer)`, and records every line, so the recorded script replays the same level
exactly. The customer loop, coins, serving and the level end are here; each kitchen's entry
point (make_donut_win_play.py, make_burger_win_play.py, make_fish_win_play.py) says how it
opens, how it makes what is wanted and how its panel is left.
"""
import pathlib, subprocess, sys

ROOT = pathlib.Path(__file__).resolve().parents[1]

# The pages a packager would give in content/pages.json (the shipped file gives none, and a
# page with no address has no button).
PAGES = ('page store https://tinsel.example/store',
         'page developer https://tinsel.example/developer',
         'page privacy https://tinsel.example/privacy')


class Player:
    def __init__(self, seed=7):
        self.p = subprocess.Popen([str(ROOT / 'build/tinsel'), 'play', '-', '--fresh', '--seed', str(seed),
                                   '--content', str(ROOT / 'content')],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.script = []
        self.served = self.coins = 0
        self.send(*PAGES)

    def send(self, *lines):
        for line in lines:
            for part in line.split('\n'):
                self.script.append(part)
                self.p.stdin.write(part + '\n')
        self.p.stdin.flush()

    def q(self, query):
        self.p.stdin.write(f'print {query}\n')
        self.p.stdin.flush()
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise SystemExit('the game ended early')
            if line.startswith(query + ' = '):
                return line.split(' = ', 1)[1].strip()
            print('game says:', line.strip(), file=sys.stderr)  # a failed expect or an error

    def num(self, query):
        return [float(x) for x in self.q(query).split()]

    def over(self):
        return self.num('LevelComplete.scale')[0] > 0 or self.num('LevelFailed.scale')[0] > 0

    def collect_coins(self):
        for n in range(1, 5):
            if self.num(f'Character{n}-coin.scale')[0] > 0.29:
                self.send(f'# Customer {n} leaves a coin: tap it (twice, as children do).',
                          f'tap Character{n}-coin', f'tap Character{n}-coin', 'wait 0.2')
                self.coins += 1

    def waiting(self):
        """Customers showing their order, least patience first."""
        out = []
        for n in range(1, 5):
            if self.num(f'Character{n}.local')[0] > -10 and self.num(f'C{n}_Order.scale')[0] > 0.59:
                out.append((self.num(f'C{n}_Patience.scale')[1], n))
        return [n for _, n in sorted(out)]

    def serve(self, holder, item):
        """Taps the holder twice (a child's double tap); a dish nobody wants any more is binned.
        Either way the holder is empty after."""
        self.send(f'tap {holder}', f'tap {holder}', 'wait 0.6')
        if self.num(f'{item}.scale')[0] > 0 and self.num('bg.scale')[0] > 0:
            self.send('# Too late: that customer has gone. Into the bin with it.',
                      'tap Bin', f'tap {holder}', 'tap Bin', 'wait 0.3')
        if self.num('bg.scale')[0] > 0:
            self.send(f'expect {item}.scale ~ 0 0')

    def play_level(self, make, steps=800, last_serve=float('inf'), first_order=None):
        """`make(want, customer)` prepares an item and returns (holder, item) to tap, True when
        it served it itself, or None for not yet. `first_order()` runs once, as the first order
        shows. No order is started after game time `last_serve`: the end panel comes at a time
        the calls alone fix, and a coin earned just before it would lie under it."""
        for _ in range(steps):
            self.collect_coins()
            if self.over() or self.num('bg.scale')[0] <= 0:
                break
            acted = False
            if self.num('time')[0] > last_serve:
                self.send('wait 0.5')
                continue
            waiting = self.waiting()
            if waiting and first_order:
                first_order()
                first_order = None
            for n in waiting:
                for s in range(1, 4):
                    want = self.q(f'C{n}_Order{s}.sprite')
                    if want == 'order_complete':
                        continue
                    ready = make(want, n)
                    if ready is None:
                        continue
                    if ready is not True:
                        self.serve(*ready)
                    self.served += 1
                    acted = True
                    break
                if acted:
                    break
            if not acted:
                self.send('wait 0.5')
        # The panel comes barTime / 3 s after the last call; coins may still be waiting.
        for _ in range(40):
            self.collect_coins()
            if self.over():
                break
            self.send('wait 0.5')
        self.collect_coins()
        self.end_time = self.num('time')[0]

    def won(self):
        """Checks the win panel and what was earned; returns the lines after it, to which a
        kitchen adds how its panel is left."""
        self.send('# The level is over: every coin tapped.', 'expect LevelComplete.scale ~ 1.1 1.2',
                  'expect LevelFailed.scale ~ 0 0')
        money = self.q('TextCoin.text')
        hearts = self.q('TargetCoin.text')
        print('served', self.served, 'coins', self.coins, 'money', money, 'hearts', hearts, 'panel by',
              self.end_time, file=sys.stderr)
        self.money = money
        return f'''expect CoinEarnedComplete.text == Earn {money}
expect state TargetMoney == {money}
expect setting coin == {money}
expect TextCoin.text == {money}
# Hearts: customers who went home with a full order.
expect TargetCoin.text == {hearts}
expect Character1-coin.scale ~ 0 0
expect Character2-coin.scale ~ 0 0
expect Character3-coin.scale ~ 0 0
expect Character4-coin.scale ~ 0 0
# The panel covers the kitchen: the station buttons are put away.
expect bg.scale ~ 0 0
expect log.errors == 0'''

    def next_level(self, reload_check, interstitials):
        """The win panel's rate and next-level buttons: one new level, with an interstitial."""
        return f'''tap RateButton
# The store page opens only past the grown-ups' gate.
gate pass
expect pages.last == https://tinsel.example/store
# Next level: a double tap starts one new level, with an interstitial.
tap NextButton
tap NextButton
frames 2
{reload_check}
expect ads.interstitial == {interstitials}
expect state TargetMoney == 0
expect setting coin == {self.money}
expect TextCoin.text == {self.money}
expect LevelComplete.scale ~ 0 0
expect log.errors == 0'''

    def finish(self, out, tail):
        self.p.stdin.close()
        print(self.p.stdout.read(), file=sys.stderr)
        out.write_text('\n'.join(self.script + tail.split('\n')) + '\n')
