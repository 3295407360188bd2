"""Plays a kitchen level through `tinsel play -` and records the lines it sends.

Orders are random, so a kitchen's win play-through is written against what one seed draws: a
`Player` reads each order as it appears, answers it with taps through the kitchen's own
`make(want)` (which must leave the dish on Plate1, or return the holder to tap), and records
every line, so the recorded script replays the same level exactly.
"""
import pathlib, subprocess, sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


class Player:
    def __init__(self, seed=7):
        self.p = subprocess.Popen([str(ROOT / 'build/tinsel'), 'play', '-', '--fresh', '--seed', str(seed),
                                   '--content', str(ROOT / 'content')],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.script = []
        self.served = self.coins = 0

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
        """Taps the holder twice (a child's double tap); a dish nobody wants any more is binned."""
        self.send(f'tap {holder}', f'tap {holder}', 'wait 0.6')
        if self.num(f'{item}.scale')[0] > 0 and self.num('bg.scale')[0] > 0:
            self.send('# Too late: that customer has gone. Into the bin with it.',
                      'tap Bin', f'tap {holder}', 'tap Bin', 'wait 0.3')
        self.served += 1

    def play_level(self, make, steps=800, last_serve=float('inf')):
        """`make(want, customer)` prepares an item and returns (holder, item) to tap, or None for
        not yet. No order is started after game time `last_serve`: the end panel comes at a time
        the calls alone fix, and a coin earned just before it would lie under it."""
        for _ in range(steps):
            self.collect_coins()
            if self.over() or self.num('bg.scale')[0] <= 0:
                break
            acted = False
            if self.num('time')[0] > last_serve:
                self.send('wait 0.5')
                continue
            for n in self.waiting():
                for s in range(1, 4):
                    want = self.q(f'C{n}_Order{s}.sprite')
                    if want == 'order_complete':
                        continue
                    ready = make(want, n)
                    if ready is None:
                        continue
                    self.serve(*ready)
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

    def finish(self, out, tail):
        self.p.stdin.close()
        print(self.p.stdout.read(), file=sys.stderr)
        out.write_text('\n'.join(self.script + tail.split('\n')) + '\n')
