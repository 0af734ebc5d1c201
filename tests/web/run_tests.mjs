// The browser tests of the web build: build/web served on 127.0.0.1 and
// played in Debian's Chromium, headless, by synthesised touches, through the
// DevTools protocol (playwright-core, which downloads no browser).
//
//   node tests/web/run_tests.mjs [--shots DIR] [--bench]
//
// --shots DIR also writes the README's screenshots (menu and game, phone
// landscape and 1280x720) into DIR; --bench prints frames per second in the
// game scene. The browser is the chromium on PATH, or $CHROMIUM.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { serve } from './server.mjs';

const argv = process.argv.slice(2);
const shotsDir = argv.includes('--shots') ? argv[argv.indexOf('--shots') + 1] : null;
const bench = argv.includes('--bench');
const browserPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

// The machine notes' flags: no network chatter from the browser itself; WebGL 2 in software.
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid?.() === 0) flags.push('--no-sandbox');

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

class Failure extends Error {}
function expect(ok, message) { if (!ok) throw new Failure(message); }

// Polls `probe` in the page until it gives a truthy value; fails with `what` after `seconds`.
async function waitFor(page, what, probe, arg, seconds = 60) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await page.evaluate(probe, arg).catch(() => null);
    if (value) return value;
    if (Date.now() > until) throw new Failure(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// Touches through the DevTools protocol: every event lists all the fingers
// down, so several can be held and moved at once.
class Fingers {
  constructor(cdp) { this.cdp = cdp; this.down = new Map(); }
  points() { return [...this.down].map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 })); }
  async press(id, x, y) {
    this.down.set(id, { x, y });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }
  async move(id, x, y) {
    this.down.set(id, { x, y });
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }
  async lift(id) {
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points() });
  }
  async tap(x, y, id = 9) {
    await this.press(id, x, y);
    await sleep(120);
    await this.lift(id);
  }
}

const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
const rectOf = (page, name) => page.evaluate((n) => window.tidewrack.rect(n), name);
const inScene = (page, name) =>
  waitFor(page, `the ${name} scene`, (n) => window.tidewrack?.ready() && window.tidewrack.scene() === n, name);
const shown = (page, name, seconds) =>
  waitFor(page, `"${name}" on screen`, (n) => window.tidewrack?.ready() && window.tidewrack.rect(n), name, seconds);
// A button on screen that a press reaches (no splash or loading screen over it).
const pressable = (page, name, seconds) => waitFor(page, `"${name}" to take a press`,
  (n) => window.tidewrack?.ready() && window.tidewrack.reachable(n) && window.tidewrack.rect(n), name, seconds);

// The screenshot decoded in the page: how many distinct colours a coarse grid of it holds.
async function coloursIn(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const seen = new Set();
    for (let y = 0; y < img.height; y += 8)
      for (let x = 0; x < img.width; x += 8) {
        const d = g.getImageData(x, y, 1, 1).data;
        seen.add((d[0] >> 3) << 10 | (d[1] >> 3) << 5 | (d[2] >> 3));
      }
    return seen.size;
  }, png.toString('base64'));
}

const counted = ['barrels', 'crates', 'plank', 'cloth', 'metal', 'bottle', 'food', 'leaves', 'wood', 'Quests', 'Value',
  'build', 'Start', 'gameplayed'];
const storeSnapshot = (page) => page.evaluate((keys) =>
  Object.fromEntries(keys.map((k) => [k, window.tidewrack.storeValue(k)])), counted);

// Waits until the page's copy to IndexedDB has caught up with every save so far.
async function savedToBrowser(page) {
  await sleep(500);
  await waitFor(page, 'the saves to reach IndexedDB', () => window.tidewrack.saves() > 0 && !window.tidewrack.saving());
}

async function startGame(page, fingers) {
  await inScene(page, 'menu');
  const start = await pressable(page, 'start button');
  const c = centre(start);
  await fingers.tap(c.x, c.y);
  await inScene(page, 'new game');
  // The launcher in hand: its throw button shows once the loading screens are gone.
  return pressable(page, 'throw button', 90);
}

const results = [];
async function run(name, body) {
  const began = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    const shot = join(tmpdir(), `tidewrack-web-failed-${results.length}.png`);
    await page.screenshot({ path: shot }).catch(() => {});
    console.log(`FAIL ${name}: ${e instanceof Failure ? e.message : e.stack} (the page as it was: ${shot})`);
  }
}

const { server, url } = await serve();
const profile = mkdtempSync(join(tmpdir(), 'tidewrack-chromium-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: browserPath, headless: true, args: flags, viewport: { width: 844, height: 390 },
  hasTouch: true, isMobile: false,
});
const log = [];
const page = context.pages()[0] || (await context.newPage());
page.on('console', (m) => log.push(m.text()));
page.on('pageerror', (e) => log.push('page error: ' + e.message));
const cdp = await context.newCDPSession(page);
const fingers = new Fingers(cdp);
const game = url + '?network=online&seed=3';
let saved = null;

try {
  await run('the page reaches the main menu past the splash and connecting screens, drawn, with no Settings button', async () => {
    await page.goto(game);
    await inScene(page, 'menu');
    await pressable(page, 'start button', 60);
    await pressable(page, 'quit button');
    // The page has no settings screen, so its menu offers none.
    expect(!(await rectOf(page, 'settings button')), 'the menu shows a Settings button with no screen behind it');
    const png = await page.screenshot();
    const colours = await coloursIn(page, png);
    expect(colours > 20, `the menu's screenshot holds only ${colours} colours`);
  });

  await run('a game starts by touch; a throw by touch catches a barrel into the inventory', async () => {
    const throwButton = await startGame(page, fingers);
    const before = (await page.evaluate(() => window.tidewrack.storeValue('barrels'))) ?? 0;
    // A line of barrels ahead of the player, where the hook passes.
    const spawned = await page.evaluate(() => {
      const p = window.tidewrack.player();
      let ok = true;
      for (let d = 3; d <= 9; d += 1.5)
        ok = window.tidewrack.spawn('debris-barrel', p.x + p.facing.x * d, -0.53, p.z + p.facing.z * d) && ok;
      return ok;
    });
    expect(spawned, 'no barrel template to spawn');
    const c = centre(throwButton);
    await fingers.press(1, c.x, c.y);
    await sleep(1200);
    await fingers.lift(1);
    const after = await waitFor(page, 'a barrel in the inventory', (b) => {
      const v = window.tidewrack.storeValue('barrels') ?? 0;
      return v > b ? v : null;
    }, before, 30);
    expect(after > before, 'no barrel caught');
  });

  await run('walking with the stick while a second finger drags the look pad', async () => {
    const stick = await shown(page, 'move joystick');
    const pad = await shown(page, 'look pad');
    const p0 = await page.evaluate(() => window.tidewrack.player());
    const s = centre(stick);
    const l = centre(pad);
    await fingers.press(1, s.x, s.y);
    await fingers.move(1, s.x, s.y - stick.height * 0.45);  // the stick pushed forward
    await fingers.press(2, l.x, l.y);
    for (let i = 1; i <= 10; i++) {
      await fingers.move(2, l.x + i * 8, l.y);
      await sleep(80);
    }
    await sleep(600);
    await fingers.lift(2);
    await fingers.lift(1);
    const p1 = await page.evaluate(() => window.tidewrack.player());
    const walked = Math.hypot(p1.x - p0.x, p1.z - p0.z);
    const turned = Math.abs(Math.atan2(p1.facing.x, p1.facing.z) - Math.atan2(p0.facing.x, p0.facing.z)) * 180 / Math.PI;
    expect(walked > 0.3, `the player walked only ${walked.toFixed(2)} m`);
    expect(turned > 5, `the view turned only ${turned.toFixed(1)} degrees`);
  });

  await run('a reload continues the saved game with its quest and counts', async () => {
    await savedToBrowser(page);
    saved = await storeSnapshot(page);
    expect(saved.barrels > 0 && saved.gameplayed !== null, `nothing saved: ${JSON.stringify(saved)}`);
    await page.reload();
    await inScene(page, 'menu');
    const stored = await storeSnapshot(page);
    expect(JSON.stringify(stored) === JSON.stringify(saved),
      `after the reload the store holds ${JSON.stringify(stored)}, saved was ${JSON.stringify(saved)}`);
    const cont = await pressable(page, 'continue button');
    const c = centre(cont);
    await fingers.tap(c.x, c.y);
    await inScene(page, 'continue');
    await pressable(page, 'throw button', 90);
    const playing = await storeSnapshot(page);
    for (const key of ['barrels', 'Quests', 'Value', 'build'])
      expect(playing[key] === saved[key], `${key} is ${playing[key]} in the continued game, saved was ${saved[key]}`);
  });

  await run('a scenario file played in the page passes', async () => {
    await page.goto(url + '?scenario=/scenarios/menu_flow.scn&store=:memory:');
    const code = await waitFor(page, 'the scenario to end', () => {
      const c = window.tidewrack?.exitCode();
      return c === null || c === undefined ? null : { c };
    }, null, 120);
    const out = await page.evaluate(() => window.tidewrack.output());
    const summary = out.find((l) => /^\d+ passed, \d+ failed$/.test(l));
    expect(summary, `no summary line in ${JSON.stringify(out.slice(-5))}`);
    console.log(`     ${summary}`);
    expect(/ 0 failed$/.test(summary) && code.c === 0, `the scenario ended with ${code.c}: ${summary}`);
  });

  if (shotsDir || bench) {
    mkdirSync(shotsDir || tmpdir(), { recursive: true });
    for (const [w, h] of [[844, 390], [1280, 720]]) {
      await page.setViewportSize({ width: w, height: h });
      await page.goto(game);
      await inScene(page, 'menu');
      await pressable(page, 'start button');
      await sleep(1500);
      if (shotsDir) await page.screenshot({ path: join(shotsDir, `web-menu-${w}x${h}.png`) });
      const cont = await pressable(page, 'continue button');
      const c = centre(cont);
      await fingers.tap(c.x, c.y);
      await inScene(page, 'continue');
      await pressable(page, 'throw button', 90);
      await sleep(2500);
      if (shotsDir) await page.screenshot({ path: join(shotsDir, `web-game-${w}x${h}.png`) });
      if (bench) {
        const f0 = await page.evaluate(() => window.tidewrack.frames());
        await sleep(10000);
        const f1 = await page.evaluate(() => window.tidewrack.frames());
        console.log(`bench: ${w}x${h} game scene: ${((f1 - f0) / 10).toFixed(1)} frames a second`);
      }
    }
  }
} finally {
  await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}

const failed = results.filter((r) => !r.ok).length;
if (failed) {
  writeFileSync(join(tmpdir(), 'tidewrack-web-test.log'), log.join('\n') + '\n');
  console.log(`the page's console: ${join(tmpdir(), 'tidewrack-web-test.log')}`);
}
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
