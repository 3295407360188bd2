#!/usr/bin/env python3
"""Writes tests/play/kitchen_donut_win.play by playing the donut kitchen through `tinsel play -`.

Orders are random, so the play-through is written against what seed 7 draws: this script reads
each order as it appears, answers it with taps, and records every line it sends. Run it from the
repository root after changing the kitchen's scene, art or order lists:
    python3 tests/kitchen/make_donut_win_play.py
"""
import pathlib, subprocess, sys
ROOT = pathlib.Path(__file__).resolve().parents[2]
P = subprocess.Popen([str(ROOT / 'build/tinsel'), 'play', '-', '--fresh', '--seed', '7', '--content', str(ROOT / 'content')],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
script=[]
def send(*lines):
    for l in lines:
        script.append(l); P.stdin.write(l+'\n')
    P.stdin.flush()
def q(query):
    P.stdin.write(f'print {query}\n'); P.stdin.flush()
    while True:
        line=P.stdout.readline()
        if not line: raise SystemExit('ended')
        if line.startswith(query+' = '): return line.split(' = ',1)[1].strip()
        print('game says:', line.strip(), file=sys.stderr)  # a failed expect or an error
def num(query): return [float(x) for x in q(query).split()]
intro='''# The donut kitchen, a whole level to the win panel, through taps only, reached from the
# makeover selection. Written by tests/kitchen/make_donut_win_play.py against the orders seed 7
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
for l in intro.split('\n'): send(l)
five=0
served=0
coins=0
def fried_grill():
    for i in range(1,5):
        if num(f'Grill{i}.scale')[0]>0.9 and q(f'Grill{i}.sprite')=='Fried': return i
    return None
def keep_frying():
    free=sum(1 for i in range(1,5) if num(f'Grill{i}.scale')[0]<=0)
    for _ in range(free): send('tap DonutButton')
def make_donut(name):
    global five
    g=fried_grill()
    if g is None:
        keep_frying(); send('wait 3.1'); g=fried_grill()
    send(f'tap Grill{g}','wait 0.25')
    keep_frying()
    icing='ChocolateButton' if 'k' in name else 'PinkButton' if 'p' in name else None
    if icing: send(f'tap {icing}','wait 0.25')
    tops=[c for c in name[3:] if c in 'tc']
    if len(tops)==2:
        tops=['t','c'] if five%2==0 else ['c','t']
        five+=1
    for c in tops:
        send('tap SprinkleButton' if c=='t' else 'tap CoconutButton','wait 0.25')
first=True
for step in range(600):
    if num('LevelComplete.scale')[0]>0 or num('LevelFailed.scale')[0]>0: break
    for n in range(1,5):
        if num(f'Character{n}-coin.scale')[0]>0.29:
            send(f'# Customer {n} leaves a coin: tap it (twice, as children do).' ,f'tap Character{n}-coin',f'tap Character{n}-coin','wait 0.2')
            coins+=1
    waiting=[]
    for n in range(1,5):
        x=num(f'Character{n}.local')[0]
        if x>-10 and num(f'C{n}_Order.scale')[0]>0.59:
            waiting.append((num(f'C{n}_Patience.scale')[1],n))
    waiting.sort()
    acted=False
    if num('bg.scale')[0]<=0: break
    if waiting and first:
        send('# Fry ahead on every fryer.'); keep_frying(); first=False
    for _,n in waiting:
        for s in range(1,4):
            want=q(f'C{n}_Order{s}.sprite')
            if want=='order_complete': continue
            if want=='fill-glass':
                if num('Juice1.scale')[0]>=1:
                    send(f'# Customer {n} wants juice.','tap Drink1','wait 0.2')
                    served+=1; acted=True; break
                continue
            send(f'# Customer {n} wants {want}.')
            make_donut(want)
            send('tap Plate1','tap Plate1','wait 0.6')
            if num('Plate1_Item.scale')[0]>0 and num('bg.scale')[0]>0:
                send('# Too late: that customer has gone. Into the bin with it.','tap Bin','tap Plate1','tap Bin','wait 0.3')
            if num('bg.scale')[0]>0: send('expect Plate1_Item.scale ~ 0 0')
            served+=1; acted=True
            break
        if acted: break
    if not acted: send('wait 0.5')
send('# The level is over: every customer served, every coin tapped.',
     'expect LevelComplete.scale ~ 1.1 1.2', 'expect LevelFailed.scale ~ 0 0')
money = q('TextCoin.text')
hearts = q('TargetCoin.text')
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
expect scene == 8
expect ads.interstitial == 2
expect state TargetMoney == 0
expect setting coin == {money}
expect TextCoin.text == {money}
expect LevelComplete.scale ~ 0 0
expect log.errors == 0"""
P.stdin.close()
report = P.stdout.read()
print(report, file=sys.stderr)
(ROOT / 'tests/play/kitchen_donut_win.play').write_text('\n'.join(script + tail.split('\n')) + '\n')
