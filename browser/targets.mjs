// Touch targets on a small phone held sideways (844 x 390 CSS px): every control of every scene,
// and of the grown-ups' gate, measured as the page shows it. A child's finger needs 48 px; under
// 44 fails.
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { check, tools } from './harness.mjs';

export const smallest = 44;
export const wanted = 48;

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
      if (!c.active) continue;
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
  // The gate, asked for from the main menu's privacy button.
  await page.evaluate(() => window.tinsel.load('Christmas_MainMenu'));
  await page.waitForTimeout(2200);
  await t.tap('Privacy_Policy');
  await page.waitForTimeout(600);
  check((await t.object('Gate_Close')).active, 'the privacy button opens the grown-ups\' gate');
  await measure('gate');
  const all = [...seen.entries()].map(([key, c]) => ({ key, side: Math.min(c.w, c.h), ...c }));
  const small = all.filter((c) => c.side < smallest).sort((a, b) => a.side - b.side);
  const near = all.filter((c) => c.side >= smallest && c.side < wanted).sort((a, b) => a.side - b.side);
  for (const key of ['Christmas_MainMenu/Gate_Close']) {
    const c = seen.get(key);
    check(c && Math.min(c.w, c.h) >= wanted, `${key} at least ${wanted} px at 844x390 (${c ? `${c.w.toFixed(1)} x ${c.h.toFixed(1)}` : 'not seen'})`);
  }
  for (const c of near) console.log(`  under ${wanted} px: ${c.key} ${c.w.toFixed(1)} x ${c.h.toFixed(1)}`);
  check(small.length === 0, `every control of ${scenes.length} scenes and the gate (${all.length}) at least ${smallest} px at 844x390` +
    (small.length ? `; smaller: ${small.map((c) => `${c.key} ${c.w.toFixed(1)}x${c.h.toFixed(1)}`).join(', ')}` : ''));
  const least = all.sort((a, b) => a.side - b.side)[0];
  if (least) console.log(`  smallest control: ${least.key} ${least.w.toFixed(1)} x ${least.h.toFixed(1)} px`);
  await page.close();
  return all;
}
