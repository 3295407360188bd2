// Touch targets on a small phone held sideways (844 x 390 CSS px): every button of every scene,
// and of the grown-ups' gate, measured as the page shows it (overlay buttons by their drawn box,
// world buttons by their hit box; one scaled to nothing is not shown and not measured). A
// child's finger needs 48 px; under 44 fails, except the few below whose station layout bounds
// them (they need the station laid out anew, not a bigger hit box).
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { check, tools } from './harness.mjs';

export const smallest = 44;
export const wanted = 48;
// Must reach `wanted`: the gate's close button and the kitchens' topping and ingredient buttons.
const mustReach = /^(Christmas_MainMenu\/Gate_Close|Burger\/(Chicken|Patty|Sausage|Bun|HotdogBun|Tomato|Spinach|Onion|Cheese|Mustard|Ketchup)Button|DonutKitchen\/(Chocolate|Pink|Sprinkle|Coconut)Button|(Fish|Pizza)Kitchen\/(Chilli|Spinach|Onion|Fish|Steak|Soup)Button)$/;
// Known smaller ones, each with why it is not simply made bigger.
export const layoutBound = [
  [/^\w+Kitchen\/Drink\d$|^Burger\/Drink\d$/, 'the cups stand 0.75-0.95 apart on the drinks counter'],
  [/^Burger\/Tray\d$/, 'the chips trays stand 0.95 apart'],
  [/^(Fish|Pizza)Kitchen\/Soup\d$/, 'the soup bowls stand 1.1 apart'],
  [/^DonutKitchen\/Drink\dLock-donut$/, 'the padlocks cover one cup each'],
  [/^\w+\/(HomeButton|PauseButton)$/, 'the kitchens\' corner buttons are drawn small (art)'],
  [/^\w+_Making\/Jar_Cap$/, 'the jar lid is a thin strip of the jar (art)'],
];

export async function measureTargets({ context, address, content }) {
  const page = await context.newPage();
  await page.setViewportSize({ width: 844, height: 390 });
  const t = await tools(context, page);
  await page.goto(address);
  await t.started();
  const scenes = readdirSync(join(content, 'scenes')).filter((n) => n.endsWith('.json') && n !== 'table.json')
    .map((n) => n.slice(0, -5)).sort();
  const seen = new Map(); // "scene/control" -> {w, h}
  const measure = async (label) => {
    const scene = await page.evaluate(() => window.tinsel.sceneName());
    for (const c of await page.evaluate(() => window.tinsel.controls())) {
      if (!c.active || c.w < 1 || c.h < 1) continue;
      const key = `${scene}/${c.name}`;
      const old = seen.get(key);
      if (!old || Math.min(c.w, c.h) < Math.min(old.w, old.h)) seen.set(key, { ...c, scene, label });
    }
  };
  for (const name of scenes) {
    await page.evaluate((n) => window.tinsel.load(n), name);
    await page.waitForTimeout(2200); // buttons slide and grow in
    await measure(name);
  }
  // The gate, asked for from the main menu's play-time button (shipped pages have no address,
  // so the page buttons are put away).
  await page.evaluate(() => window.tinsel.load('Christmas_MainMenu'));
  await page.waitForTimeout(2200);
  await t.tap('Play_Time_Button');
  await page.waitForTimeout(600);
  check((await t.object('Gate_Close')).active, 'the play-time button opens the grown-ups\' gate');
  await measure('gate');
  const all = [...seen.entries()].map(([key, c]) => ({ key, side: Math.min(c.w, c.h), ...c })).sort((a, b) => a.side - b.side);
  const size = (c) => `${c.key} ${c.w.toFixed(1)}x${c.h.toFixed(1)}`;
  const why = (c) => layoutBound.find(([pattern]) => pattern.test(c.key))?.[1];
  const reach = all.filter((c) => mustReach.test(c.key));
  const short = reach.filter((c) => c.side < wanted);
  check(reach.length >= 20 && short.length === 0,
    `the gate's close button and the kitchens' topping buttons (${reach.length}) at least ${wanted} px${short.length ? `; smaller: ${short.map(size).join(', ')}` : ''}`);
  const small = all.filter((c) => c.side < smallest && !why(c));
  const known = all.filter((c) => c.side < smallest && why(c));
  for (const c of all.filter((c) => c.side >= smallest && c.side < wanted)) console.log(`  under ${wanted} px: ${size(c)}`);
  for (const c of known) console.log(`  under ${smallest} px, known: ${size(c)} (${why(c)})`);
  check(small.length === 0, `every button of ${scenes.length} scenes and the gate (${all.length}) at least ${smallest} px at 844x390` +
    `${known.length ? ` but ${known.length} known` : ''}${small.length ? `; smaller: ${small.map(size).join(', ')}` : ''}`);
  await page.close();
  return all;
}
