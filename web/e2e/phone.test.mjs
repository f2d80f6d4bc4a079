// The browser build on a phone-sized page in Debian's Chromium: it loads, the
// splash gives way to the main menu, a touch on Play, group 0 and section 0
// starts a game that is won by touching the genuine logo each turn, a reload
// keeps the won logos in the gallery and the section's best, and with the
// network gone the page still starts from its offline cache. The developer
// screen's connectivity probe (the browser's fetch, from a worker thread)
// reads ON online and OFF offline.
//
// Usage: node e2e/phone.test.mjs SITE_DIR [SHOT_DIR]
// Prints the page's transfer size and the time to the main menu's first frame.
import { spawn } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const site = resolve(process.argv[2] ?? '../build-web/site');
const shots = resolve(process.argv[3] ?? join(site, '..', 'e2e-shots'));
mkdirSync(shots, { recursive: true });
const here = new URL('.', import.meta.url).pathname;

function fail(message) {
  throw new Error(message);
}

async function startServer() {
  const server = spawn('python3', [join(here, '..', 'serve.py'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const url = await new Promise((ok, no) => {
    server.stdout.on('data', (chunk) => {
      const m = String(chunk).match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) ok(m[0]);
    });
    server.on('exit', (code) => no(new Error(`server exited with ${code}`)));
  });
  return { server, url };
}

function transferSizes() {
  const rows = [];
  let raw = 0;
  let gz = 0;
  for (const name of readdirSync(site).sort()) {
    const file = join(site, name);
    if (!statSync(file).isFile()) continue;
    const bytes = readFileSync(file);
    const zipped = gzipSync(bytes, { level: 9 }).length;
    rows.push(`  ${name.padEnd(22)} ${(bytes.length / 1024).toFixed(0).padStart(7)} KiB  gzip ${(zipped / 1024).toFixed(0).padStart(7)} KiB`);
    raw += bytes.length;
    gz += zipped;
  }
  rows.push(`  ${'total'.padEnd(22)} ${(raw / 1024).toFixed(0).padStart(7)} KiB  gzip ${(gz / 1024).toFixed(0).padStart(7)} KiB`);
  return rows.join('\n');
}

// Polls the page until `probe` (run in the page) returns a truthy value.
async function until(page, what, probe, arg, timeoutMs = 30000) {
  const start = Date.now();
  for (;;) {
    const value = await page.evaluate(probe, arg).catch(() => null);
    if (value) return value;
    if (Date.now() - start > timeoutMs) {
      const seen = typeof arg === 'string' ? await page.evaluate((p) => window.vexmarkTest?.object(p), arg).catch(() => null) : null;
      fail(`timed out after ${timeoutMs} ms waiting for ${what}${seen ? ` (last seen: ${JSON.stringify(seen)})` : ''}`);
    }
    await page.waitForTimeout(100);
  }
}

const objectShown = (path) => {
  const t = window.vexmarkTest;
  const o = t && t.ready ? t.object(path) : null;
  return o && o.found && o.active && o.tappable ? o : null;
};

// Waits for the object to be shown and touchable, then touches its centre.
async function touch(page, path, timeoutMs = 30000) {
  const o = await until(page, `${path} to be touchable`, objectShown, path, timeoutMs);
  await page.touchscreen.tap(o.x, o.y);
  return o;
}

async function textOf(page, path) {
  const o = await until(page, `${path} to be shown`, (p) => {
    const t = window.vexmarkTest;
    const x = t && t.ready ? t.object(p) : null;
    return x && x.found && x.active ? x : null;
  }, path);
  return o.text ?? '';
}

async function waitActive(page, path, timeoutMs = 30000) {
  await until(page, `${path} to be shown`, (p) => {
    const t = window.vexmarkTest;
    const x = t && t.ready ? t.object(p) : null;
    return x && x.found && x.active;
  }, path, timeoutMs);
}

async function waitMainMenu(page) {
  await touchable(page, 'Canvas/menu/mainMenu/botones/buttonPlay', 60000);
}

async function touchable(page, path, timeoutMs) {
  return until(page, `${path} to be touchable`, objectShown, path, timeoutMs);
}

const onScreen = (o) => o.x > 0 && o.y > 0 && o.x < 390 && o.y < 844;

// Touches the genuine card of each turn until the win panel shows. A turn
// counts once the game's hit percentage moves; a touch that came before the
// cards took input is simply made again. A house ad that covers the game is
// closed as a player would.
async function winGame(page, shot) {
  let taps = 0;
  const start = Date.now();
  const hitsPath = 'Canvas/game/txtAciertoActuales';
  for (;;) {
    if (Date.now() - start > 180000) fail(`game not won after ${taps} counted touches`);
    const state = await page.evaluate((hits) => {
      const t = window.vexmarkTest;
      const win = t.object('Canvas/game/panelWin');
      const lose = t.object('Canvas/game/panelLose');
      const ad = t.object('HouseAdOverlay/panel/adClose');
      const h = t.object(hits);
      return { win: win && win.active, lose: lose && lose.active, ad: ad && ad.found && ad.active && ad.tappable ? ad : null,
               genuine: t.genuine(), hits: h && h.text };
    }, hitsPath);
    if (state.win) return taps;
    if (state.lose) fail(`game lost after ${taps} counted touches`);
    if (state.ad) {
      await page.touchscreen.tap(state.ad.x, state.ad.y);
    } else if (state.genuine && state.genuine.found && state.genuine.tappable && onScreen(state.genuine)) {
      // The cards slide in: the card is touched once it has come to rest.
      await page.waitForTimeout(250);
      const again = await page.evaluate(() => window.vexmarkTest.genuine());
      if (again && again.tappable && again.x === state.genuine.x && again.y === state.genuine.y) {
        if (taps === 0 && shot) await page.screenshot({ path: shot });
        await page.touchscreen.tap(again.x, again.y);
        const counted = await until(page, 'the touch to count', (a) => {
          const t = window.vexmarkTest;
          const h = t.object(a.hitsPath);
          const w = t.object('Canvas/game/panelWin');
          const l = t.object('Canvas/game/panelLose');
          return (h && h.text !== a.before) || (w && w.active) || (l && l.active);
        }, { hitsPath, before: state.hits }, 5000).catch(() => false);
        if (counted) taps += 1;
        continue;
      }
    }
    await page.waitForTimeout(100);
  }
}

// The developer screen (five touches on the menu's title) asks the page's
// server through the browser's fetch; its answer row reads ON, OFF or RARE.
async function probe(page) {
  for (let i = 0; i < 5; ++i) {
    await touch(page, 'Canvas/menu/mainMenu/txtTitulo');
    await page.waitForTimeout(150);
  }
  await touch(page, 'Canvas/buttonCheck');
  const row = 'Canvas/card/filas/txtInternet/valor';
  const answer = await until(page, 'the probe to answer', (p) => {
    const o = window.vexmarkTest.object(p);
    return o && o.found && o.active && o.text !== '-' && o.text !== 'EMPTU' ? o.text : null;
  }, row, 20000);
  await touch(page, 'Canvas/buttonVolver');
  await waitMainMenu(page);
  return answer;
}

async function run() {
  console.log(`page files (${site}):\n${transferSizes()}`);
  const { server, url } = await startServer();
  const browser = await chromium.launch({
    executablePath: process.env.VEXMARK_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const logs = [];
  let page = null;
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      isMobile: true,
      hasTouch: true,
      locale: 'es-ES',
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 Mobile Safari/537.36',
    });
    page = await context.newPage();
    page.on('console', (m) => logs.push(`[${m.type()}] ${m.text()}`));
    page.on('pageerror', (e) => logs.push(`[pageerror] ${e.message}`));

    // First load: splash, then the main menu.
    const t0 = Date.now();
    await page.goto(`${url}?testhook`);
    await waitMainMenu(page);
    const firstFrame = await page.evaluate(() => window.vexmarkTest.mainMenuFirstFrameMs);
    const splashSeen = await page.evaluate(() => window.vexmarkTest.splashSeen);
    if (!splashSeen) fail('the splash was never shown before the main menu');
    const isolated = await page.evaluate(() => self.crossOriginIsolated);
    console.log(`main menu's first frame: ${firstFrame?.toFixed(0)} ms after navigation (${Date.now() - t0} ms wall); cross-origin isolated: ${isolated}`);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: join(shots, '1-main-menu.png') });
    const online = await probe(page);
    if (online !== 'ON') fail(`the connectivity probe answered ${online} while online`);

    // Play, group 0, section 0.
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonPlay');
    await touch(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/butonGrupo0');
    const before = await textOf(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/grupo0/buttonSeccion0/txtAciertos');
    await page.screenshot({ path: join(shots, '2-selector.png') });
    await touch(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/grupo0/buttonSeccion0');
    await waitActive(page, 'Canvas/game');
    await until(page, 'the first turn', () => {
      const g = window.vexmarkTest.genuine();
      return g && g.found && g.tappable;
    }, null, 30000);
    const taps = await winGame(page, join(shots, '3-game.png'));
    await page.waitForTimeout(1000);
    await page.screenshot({ path: join(shots, '4-won.png') });
    console.log(`section 0 of group 0 won with ${taps} touches (best before: ${before})`);

    // Back on the menu: the best of section 0 as the selector shows it.
    await touch(page, 'Canvas/game/panelWin/card/buttonMenuWin');
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonPlay');
    await touch(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/butonGrupo0');
    const best = await textOf(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/grupo0/buttonSeccion0/txtAciertos');
    if (best === before) fail(`the section's best did not change from ${before}`);
    await until(page, 'the data folder to be flushed', () => !window.vexmarkTest.flushPending(), null, 10000);

    // Reload: the best and the gallery's won logos are still there.
    await page.reload();
    await waitMainMenu(page);
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonPlay');
    await touch(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/butonGrupo0');
    const bestAfter = await textOf(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/grupo0/buttonSeccion0/txtAciertos');
    if (bestAfter !== best) fail(`after a reload the section's best reads ${bestAfter}, not ${best}`);
    // The browser's back gesture is the game's back key, and so is Escape:
    // back out of the open group and the selector to the main menu.
    await page.evaluate(() => history.back());
    for (let i = 0; i < 3; ++i) {
      await page.waitForTimeout(1200);
      const menu = await page.evaluate(() => window.vexmarkTest.object('Canvas/menu/mainMenu/botones/buttonLogos'));
      if (menu && menu.active && menu.tappable) break;
      await page.keyboard.press('Escape');
    }
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonLogos');
    await touch(page, 'Canvas/menu/logoMenu/bt_Grupos/buttonGrupo0');
    await waitActive(page, 'Canvas/menu/logoMenu/seccion0');
    const won = await textOf(page, 'Canvas/menu/logoMenu/seccion0/Tactil/logo0/txtNombre');
    if (!won) fail('after a reload the gallery does not name the first won logo');
    await page.waitForTimeout(800);
    await page.screenshot({ path: join(shots, '5-gallery-after-reload.png') });
    console.log(`after a reload: best ${bestAfter}, gallery names "${won}"`);

    // Offline: the service worker's cache starts the game.
    await until(page, 'the service worker to control the page', () => !!navigator.serviceWorker.controller, null, 20000);
    await context.setOffline(true);
    await page.reload();
    await waitMainMenu(page);
    const offline = await page.evaluate(() => navigator.onLine);
    await page.screenshot({ path: join(shots, '6-offline.png') });
    const probed = await probe(page);
    if (probed !== 'OFF') fail(`the connectivity probe answered ${probed} while offline`);
    console.log(`offline reload: main menu shown (navigator.onLine ${offline}); probe ON online, OFF offline`);
    await context.setOffline(false);
    console.log('phone e2e: passed');
  } catch (e) {
    console.error(`phone e2e: FAILED: ${e.message}`);
    if (page) await page.screenshot({ path: join(shots, 'failure.png') }).catch(() => {});
    console.error(logs.slice(-60).join('\n'));
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.kill();
  }
}

await run();
