// The browser build on a phone-sized page in Debian's Chromium: it loads on
// a server that sends no isolation headers, the splash gives way to the main
// menu, back (the history gesture) and Escape on every screen keep the game
// running and the page open, a second tab is refused, a touch on Play, group
// 0 and section 0 starts a game that is won by touching the genuine logo each
// turn, a reload keeps the won logos in the gallery and the section's best,
// the page starts from its cache offline and on a stalled network, saves
// work again after the site's data is cleared, landscape and a notched
// viewport start, and the production page (on the plainest static server)
// starts without any trace of the test hook, also from a host that sends
// its code under another type. No warning or error reaches the
// console over the whole run. The developer screen's connectivity probe (the
// browser's fetch) reads ON online and OFF offline.
//
// Usage: node e2e/phone.test.mjs TEST_SITE_DIR PRODUCTION_SITE_DIR [SHOT_DIR]
// Prints the first-visit transfer, the time to the main menu's first frame
// (cold, and at 4 Mbit/s) and the page's memory at the menu, with Chromium
// on two cores.
import { spawn } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const site = resolve(process.argv[2] ?? '../build-web/site-test');
const production = resolve(process.argv[3] ?? join(site, '..', 'site'));
const shots = resolve(process.argv[4] ?? join(site, '..', 'e2e-shots'));
mkdirSync(shots, { recursive: true });
const here = new URL('.', import.meta.url).pathname;

function fail(message) {
  throw new Error(message);
}

// serve.py (precompressed files, bodies sent told on stdout), or with
// `plain` Python's own static server: no headers of ours at all.
async function startServer(root, plain = false) {
  const args = plain ? ['-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', root]
                     : [join(here, '..', 'serve.py'), root, '0'];
  const server = spawn('python3', args, { stdio: ['ignore', 'pipe', plain ? 'ignore' : 'inherit'],
                                          env: { ...process.env, VEXMARK_SERVE_LOG: '1', PYTHONUNBUFFERED: '1' } });
  const sent = { bytes: 0, paths: [], analytics: 0 };
  const url = await new Promise((ok, no) => {
    let buffer = '';
    server.stdout.on('data', (chunk) => {
      buffer += String(chunk);
      const m = buffer.match(/http:\/\/(127\.0\.0\.1|0\.0\.0\.0):(\d+)\//);
      if (m) ok(`http://127.0.0.1:${m[2]}/`);
      for (const line of buffer.split('\n').slice(0, -1)) {
        const s = line.match(/^sent \S+ (\d+)$/);
        if (s) sent.bytes += Number(s[1]);
        const p = line.match(/^sent (\S+) \d+$/);
        if (p) sent.paths.push(p[1]);
        const a = line.match(/^analytics (\d+)$/);
        if (a) sent.analytics += Number(a[1]);
      }
      buffer = buffer.slice(buffer.lastIndexOf('\n') + 1);
    });
    server.on('exit', (code) => no(new Error(`server exited with ${code}`)));
  });
  return { server, url, sent };
}

// The production page's files as built, and their brotli copies.
function transferSizes(root) {
  const rows = [];
  let raw = 0;
  let br = 0;
  for (const name of readdirSync(root).sort()) {
    const file = join(root, name);
    if (!statSync(file).isFile() || name.endsWith('.gz') || name.endsWith('.br')) continue;
    const bytes = statSync(file).size;
    let packed = bytes;
    try { packed = statSync(`${file}.br`).size; } catch { /* sent as it is */ }
    rows.push(`  ${name.padEnd(24)} ${(bytes / 1024).toFixed(0).padStart(7)} KiB  sent ${(packed / 1024).toFixed(0).padStart(7)} KiB`);
    raw += bytes;
    br += packed;
  }
  rows.push(`  ${'total'.padEnd(24)} ${(raw / 1024).toFixed(0).padStart(7)} KiB  sent ${(br / 1024).toFixed(0).padStart(7)} KiB`);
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

// The main menu's falling logos show group 0's logos (which come apart from
// the page's data).
async function fallingLogos(page) {
  await until(page, 'the menu\'s falling logos to show group 0\'s logos', () => {
    const o = window.vexmarkTest.object('CanvasNieve/copos/copo0');
    return o && o.found && o.sprite;
  }, null, 20000);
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


const OPTIONS = 'Canvas/menu/optionsMenu/tarjeta/';
const RESTORE = 'Canvas/panelRestaurar/card/';

// Back up from the options card: the file the page downloads.
async function backUp(page) {
  await touch(page, 'Canvas/menu/mainMenu/botones/buttonOptions');
  const o = await touchable(page, `${OPTIONS}filaCopia/buttonCopia`, 10000);
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }),
                                        page.touchscreen.tap(o.x, o.y)]);
  const text = readFileSync(await download.path(), 'utf8');
  const backup = JSON.parse(text);
  if (backup.format !== 'vexmark-backup' || !backup.record || !backup.checksum)
    fail(`the downloaded backup ${download.suggestedFilename()} is not one: ${text.slice(0, 200)}`);
  return { text, backup, name: download.suggestedFilename() };
}

// Restore from the options card (shown): picks `file` in the page's file
// picker and returns the card's title once it shows.
async function pickToRestore(page, file) {
  const o = await touchable(page, `${OPTIONS}filaCopia/buttonRestaurar`, 10000);
  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }),
                                       page.touchscreen.tap(o.x, o.y)]);
  await chooser.setFiles(file);
  return textOf(page, `${RESTORE}txtTitulo`);
}

// Back until the main menu shows (a panel that is still moving in may let
// a back pass), at most four times.
async function backToMainMenu(page) {
  const url = page.url().split('#')[0];
  for (let i = 0; i < 4; ++i) {
    await back(page, 'escape', url);
    const there = await touchable(page, 'Canvas/menu/mainMenu/botones/buttonPlay', 3000).catch(() => null);
    if (there) return;
  }
  await waitMainMenu(page);
}

const PHONE = {
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
  locale: 'es-ES',
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/131.0 Mobile Safari/537.36',
};

// Every console line of the page and its workers; warnings and errors fail the run.
function watchConsole(page, logs) {
  page.on('console', (m) => logs.push({ type: m.type(), text: `[${m.type()}] ${m.text()}` }));
  page.on('pageerror', (e) => logs.push({ type: 'error', text: `[pageerror] ${e.message}` }));
}

// One back: the history gesture or Escape. The game must still run (the
// page answers the hook and its frames go on) and the page must stay.
async function back(page, how, url) {
  if (how === 'history') await page.evaluate(() => history.back());
  else await page.keyboard.press('Escape');
  await page.waitForTimeout(700);
  if (page.url().split('#')[0] !== url) fail(`back (${how}) left the page for ${page.url()}`);
  const frames = await page.evaluate(() => new Promise((ok) => {
    let n = 0;
    const start = performance.now();
    (function tick() { if (++n < 5 && performance.now() - start < 2000) requestAnimationFrame(tick); else ok(n); })();
  }));
  if (frames < 5) fail(`after back (${how}) the page stopped drawing`);
}

async function shown(page, path) {
  return page.evaluate((p) => {
    const o = window.vexmarkTest.object(p);
    return !!(o && o.found && o.active);
  }, path);
}

// Back and Escape on each screen: the help panel closes, every panel goes
// back to the main menu, and on the main menu nothing happens, however often.
async function backEverywhere(page, url) {
  const menu = 'Canvas/menu/';
  for (const how of ['history', 'escape']) {
    await back(page, how, url);
    await back(page, how, url);
    await waitMainMenu(page);
    if (await shown(page, `${menu}buttonVolver`)) fail('the main menu shows a power button on the page');
    await touch(page, `${menu}mainMenu/botones/buttonAyuda`);
    await waitActive(page, `${menu}panelTutorial`);
    await back(page, how, url);
    if (await shown(page, `${menu}panelTutorial`)) fail(`back (${how}) did not close the help panel`);
    for (const [button, panel] of [['buttonOptions', 'optionsMenu'], ['buttonLogos', 'logoMenu'], ['buttonPlay', 'selectorMenu']]) {
      await touch(page, `${menu}mainMenu/botones/${button}`);
      await waitActive(page, `${menu}${panel}`);
      await back(page, how, url);
      await waitMainMenu(page);
    }
  }
}

async function memoryOfRenderers(browser) {
  // The renderer processes' proportional memory (what they hold, with
  // shared libraries divided among their users), read from /proc by their
  // ids. The page's is the largest of them; the others are Chromium's own (a
  // spare one kept for the next page, its interface's popups) and are told
  // apart. (Chromium rewrites its processes' titles: the flags are read from
  // the title as one string.)
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const renderers = [];
  for (const p of processInfo.filter((q) => q.type === 'renderer')) {
    try {
      const m = readFileSync(`/proc/${p.id}/smaps_rollup`, 'utf8').match(/Pss:\s+(\d+)/);
      const title = readFileSync(`/proc/${p.id}/cmdline`, 'utf8').replace(/\0/g, ' ');
      if (m) renderers.push({ mb: Number(m[1]) / 1024, ui: / --top-chrome-webui\b/.test(title) });
    } catch { /* gone */ }
  }
  await cdp.detach();
  const pages = renderers.filter((r) => !r.ui).sort((a, b) => b.mb - a.mb);
  const page = pages.length ? pages[0].mb : 0;
  return { page, others: renderers.reduce((sum, r) => sum + r.mb, 0) - page };
}

// A fresh visit: no cache, no service worker. Returns the menu's first frame.
async function visit(browser, url, options = {}) {
  const context = await browser.newContext({ ...PHONE, ...(options.context ?? {}) });
  const page = await context.newPage();
  if (options.logs) watchConsole(page, options.logs);
  if (options.throttle) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.emulateNetworkConditions',
                   { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 1e6 / 8 });
  }
  let safeAreaSession = null;
  if (options.safeArea) {
    safeAreaSession = await context.newCDPSession(page);
    await safeAreaSession.send('Emulation.setSafeAreaInsetsOverride', { insets: options.safeArea }).catch(() => {});
  }
  await page.goto(url);
  await waitMainMenu(page);
  const ms = await page.evaluate(() => window.vexmarkTest.mainMenuFirstFrameMs);
  return { context, page, ms, safeAreaSession };
}

async function run() {
  console.log(`production page files (${production}):\n${transferSizes(production)}`);
  const { server, url, sent } = await startServer(site);
  const plain = await startServer(production, true);
  const browser = await chromium.launch({
    // On two cores (chromium-two-cores pins it), where the figures are measured.
    executablePath: process.env.VEXMARK_CHROMIUM ?? join(here, 'chromium-two-cores'),
    args: ['--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
  });
  const logs = [];
  let page = null;
  const figures = [];
  try {
    // A player's browser is running when the page is opened: its GPU process
    // and software rasteriser are up. The browser's very first page pays for
    // starting them, so the cold figure is taken on a second visit, in a
    // context of its own (no cache, no service worker, no site data), and
    // the first is shown beside it.
    const launch = await visit(browser, url, { logs });
    await launch.context.close();
    // As a player's browser is, it is idle when the page is opened: the
    // closed page's process and its GPU resources are let go first.
    await new Promise((resolve) => setTimeout(resolve, 1500));
    // First visit: splash, then the main menu, on a server with no isolation headers.
    sent.bytes = 0;
    sent.paths.length = 0;
    sent.analytics = 0;
    const first = await visit(browser, url, { logs });
    page = first.page;
    const context = first.context;
    if (!(await page.evaluate(() => window.vexmarkTest.splashSeen))) fail('the splash was never shown before the main menu');
    if (await page.evaluate(() => self.crossOriginIsolated)) fail('the page is cross-origin isolated: it should not need to be');
    await until(page, 'the service worker to control the page', () => !!navigator.serviceWorker.controller, null, 20000);
    await page.waitForTimeout(1500);
    // The first group's logos come beside the page and the menu's falling
    // logos start with them; no other group is fetched before it is needed.
    const early = sent.paths.filter((p) => p.includes('/logos/') && !p.endsWith('/logos/group0.vxlogos'));
    if (early.length) fail(`the first visit fetched logo groups before they were needed: ${early.join(', ')}`);
    if (!sent.paths.some((p) => p.endsWith('/logos/group0.vxlogos'))) fail('the first visit did not fetch group 0\'s logos');
    await fallingLogos(page);
    figures.push(`first-visit transfer: ${(sent.bytes / 1048576).toFixed(2)} MB (page and its service worker's cache, as sent by the server)`);
    figures.push(`main menu's first frame, cold: ${first.ms.toFixed(0)} ms after navigation ` +
                 `(the browser's first page, as it starts its GPU process: ${launch.ms.toFixed(0)} ms)`);
    await page.waitForTimeout(2000);
    const memory = await memoryOfRenderers(browser);
    if (!memory.page) fail('no renderer process of the page was found');
    figures.push(`page memory at the menu: ${memory.page.toFixed(0)} MB (PSS of the page's renderer process; Chromium's other renderers ` +
                 `hold ${memory.others.toFixed(0)} MB more); wasm heap ${(await page.evaluate(() => HEAP8.length) / 1048576).toFixed(0)} MB`);
    await page.screenshot({ path: join(shots, '1-main-menu.png') });
    const unread = logs.filter((l) => l.text.includes('cannot read assets/'));
    if (unread.length) fail(`the page could not read ${unread.length} sprites, the first: ${unread[0].text}`);
    const lang = await page.evaluate(() => document.documentElement.lang);
    if (lang !== 'es') fail(`<html lang> reads ${lang} for a Spanish game`);
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonOptions');
    const calm = await textOf(page, `${OPTIONS}filaMovimiento/buttonMovimiento/label`);
    if (calm !== 'No') fail(`reduced motion reads ${calm} on a first visit whose system does not ask for it`);
    await back(page, 'escape', page.url().split('#')[0]);
    await waitMainMenu(page);
    const online = await probe(page);
    if (online !== 'ON') fail(`the connectivity probe answered ${online} while online`);

    const pageUrl = page.url().split('#')[0];
    await backEverywhere(page, pageUrl);
    console.log('back and Escape on the main menu, help, options, gallery and selector: the game ran on, the page stayed');

    // A second tab of the same site is refused with the "already open" card.
    const second = await context.newPage();
    watchConsole(second, logs);
    await second.goto(url);
    await second.waitForSelector('#card', { state: 'visible', timeout: 20000 });
    await second.waitForTimeout(1500);
    if (await second.evaluate(() => !!(window.vexmarkTest && window.vexmarkTest.ready)))
      fail('a second tab started the game');
    await second.screenshot({ path: join(shots, '2-second-tab.png') });
    await second.close();
    console.log('a second tab shows the "already open" card and does not start');

    // Play, group 0, section 0.
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonPlay');
    await touch(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/butonGrupo0');
    const before = await textOf(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/grupo0/buttonSeccion0/txtAciertos');
    await touch(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/grupo0/buttonSeccion0');
    await waitActive(page, 'Canvas/game');
    await until(page, 'the first turn', () => {
      const g = window.vexmarkTest.genuine();
      return g && g.found && g.tappable;
    }, null, 30000);
    // Back in a game: the game goes on and the page stays (twice: the entry is re-armed).
    await back(page, 'history', pageUrl);
    await back(page, 'history', pageUrl);
    await back(page, 'escape', pageUrl);
    const taps = await winGame(page, join(shots, '3-game.png'));
    await page.waitForTimeout(1000);
    await page.screenshot({ path: join(shots, '4-won.png') });
    console.log(`section 0 of group 0 won with ${taps} touches (best before: ${before}); back in the game left neither`);
    // The game's events reach the upload address, sent from the page's event loop.
    const t2 = Date.now();
    while (sent.analytics === 0) {
      if (Date.now() - t2 > 30000) fail('no analytics batch reached the server in 30 s after a game');
      await page.waitForTimeout(200);
    }
    console.log(`analytics: ${sent.analytics} events uploaded so far`);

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
    await back(page, 'history', page.url().split('#')[0]);
    await back(page, 'escape', page.url().split('#')[0]);
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonLogos');
    await touch(page, 'Canvas/menu/logoMenu/bt_Grupos/buttonGrupo0');
    await waitActive(page, 'Canvas/menu/logoMenu/seccion0');
    const won = await textOf(page, 'Canvas/menu/logoMenu/seccion0/Tactil/logo0/txtNombre');
    if (!won) fail('after a reload the gallery does not name the first won logo');
    await page.screenshot({ path: join(shots, '5-gallery-after-reload.png') });
    console.log(`after a reload: best ${bestAfter}, gallery names "${won}"`);

    // Back up, then a tampered copy is refused, then the backup brings back
    // what was changed after it (the language) and the page starts again on it.
    await backToMainMenu(page);
    const saved = await backUp(page);
    await page.screenshot({ path: join(shots, '5b-options-backup.png') });
    const tamperedFile = join(shots, 'tampered-backup.json');
    const tampered = saved.text.replace(/"IdiomaUK": 0/, '"IdiomaUK": 1');
    if (tampered === saved.text) fail('the backup holds no Spanish language setting to tamper with');
    writeFileSync(tamperedFile, tampered);
    const refused = await pickToRestore(page, tamperedFile);
    if (refused !== 'No se restauró') fail(`a tampered backup was not refused: the card reads "${refused}"`);
    if (await shown(page, `${RESTORE}buttonConfirmar`)) fail('the card of a refused backup offers to restore it');
    await page.screenshot({ path: join(shots, '5c-restore-refused.png') });
    await touch(page, `${RESTORE}buttonCerrar`);
    await touch(page, `${OPTIONS}filaIdioma/buttonIdioma`);
    await until(page, 'the language switch to be flushed', () => !window.vexmarkTest.flushPending(), null, 10000);
    const savedFile = join(shots, saved.name);
    writeFileSync(savedFile, saved.text);
    const asked = await pickToRestore(page, savedFile);
    if (asked !== 'Restore this backup?') fail(`restoring a good backup, the card reads "${asked}"`);
    const holds = await textOf(page, `${RESTORE}txtContenido`);
    await page.screenshot({ path: join(shots, '5d-restore-confirm.png') });
    await Promise.all([page.waitForEvent('framenavigated', { timeout: 20000 }), touch(page, `${RESTORE}buttonConfirmar`)]);
    await waitMainMenu(page);
    if ((await page.evaluate(() => document.documentElement.lang)) !== 'es')
      fail('after the restore the page did not start again in the backup\'s language');
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonPlay');
    await touch(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/butonGrupo0');
    const bestRestored = await textOf(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/grupo0/buttonSeccion0/txtAciertos');
    if (bestRestored !== best) fail(`after the restore the section's best reads ${bestRestored}, not ${best}`);
    await backToMainMenu(page);
    console.log(`backup ${saved.name} downloaded; a tampered copy refused; restored after a change ("${holds.split('\n')[0]}"), the page started again on it`);
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonLogos');
    await touch(page, 'Canvas/menu/logoMenu/bt_Grupos/buttonGrupo0');
    await waitActive(page, 'Canvas/menu/logoMenu/seccion0');

    // Group 1's logos come when its gallery page is first opened; the
    // frames go on meanwhile.
    await back(page, 'escape', page.url().split('#')[0]);
    const t1 = Date.now();
    await touch(page, 'Canvas/menu/logoMenu/bt_Grupos/buttonGrupo1');
    await waitActive(page, 'Canvas/menu/logoMenu/seccion1');
    figures.push(`group 1's logos fetched and its gallery page shown: ${Date.now() - t1} ms after the touch`);
    if (!sent.paths.some((p) => p.endsWith('/logos/group1.vxlogos'))) fail('group 1 was shown without its logos being fetched');
    await page.screenshot({ path: join(shots, '5b-gallery-group1.png') });
    await back(page, 'escape', page.url().split('#')[0]);
    await back(page, 'escape', page.url().split('#')[0]);
    await waitMainMenu(page);

    // Offline: the service worker's cache starts the game.
    await context.setOffline(true);
    await page.reload();
    await waitMainMenu(page);
    await fallingLogos(page);
    const probed = await probe(page);
    if (probed !== 'OFF') fail(`the connectivity probe answered ${probed} while offline`);
    // Group 1, fetched once online, plays offline: its first turn is dealt.
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonPlay');
    await touch(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/butonGrupo1');
    await touch(page, 'Canvas/menu/selectorMenu/scrollGrupos/grupos/grupo1/buttonSeccion0');
    await waitActive(page, 'Canvas/game');
    await until(page, 'the first turn of group 1 offline', () => {
      const g = window.vexmarkTest.genuine();
      return g && g.found && g.tappable;
    }, null, 30000);
    await page.screenshot({ path: join(shots, '6b-offline-group1.png') });
    await context.setOffline(false);
    console.log('offline reload: main menu and its falling logos shown; probe ON online, OFF offline; group 1 (fetched once) plays offline');

    // A stalled network (the server answers nothing): the cache starts it at once.
    server.kill('SIGSTOP');
    try {
      const t0 = Date.now();
      await page.reload({ waitUntil: 'commit' });
      await waitMainMenu(page);
      const stalled = Date.now() - t0;
      figures.push(`main menu on a stalled network: ${stalled} ms`);
      if (stalled > 3000) fail(`on a stalled network the menu took ${stalled} ms (goal 3000)`);
    } finally {
      server.kill('SIGCONT');
    }

    // The site's stored data cleared under the running page: the next save
    // is made again and survives a reload.
    const origin = new URL(url).origin;
    const cdp = await context.newCDPSession(page);
    await cdp.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
    await touch(page, 'Canvas/menu/mainMenu/botones/buttonOptions');
    const langBefore = await textOf(page, 'Canvas/menu/optionsMenu/tarjeta/filaIdioma/buttonIdioma/txt').catch(() => null);
    await touch(page, 'Canvas/menu/optionsMenu/tarjeta/filaIdioma/buttonIdioma');
    await page.waitForTimeout(500);
    await until(page, 'the data folder to be flushed after clearing', () => !window.vexmarkTest.flushPending(), null, 20000);
    const htmlLang = await page.evaluate(() => document.documentElement.lang);
    if (htmlLang !== 'en') fail(`<html lang> reads ${htmlLang} after switching the game to English`);
    await page.reload();
    await waitMainMenu(page);
    if ((await page.evaluate(() => document.documentElement.lang)) !== 'en')
      fail('after clearing the site data and a save, the reloaded page lost the language choice');
    console.log(`after clearing the site data: the language switch (${langBefore ?? 'button'}) was saved and read back`);
    await context.close();
    page = null;

    // At 4 Mbit/s, a first visit. The service worker's own downloads would
    // pass the page's throttle (and fill the cache the page then reads): it
    // is kept out, so every byte of the visit goes at 4 Mbit/s.
    const slow = await visit(browser, url, { logs, throttle: true, context: { serviceWorkers: 'block' } });
    figures.push(`main menu's first frame at 4 Mbit/s: ${slow.ms.toFixed(0)} ms after navigation`);
    await slow.context.close();

    // A first visit whose service worker takes over only after group 1 was
    // opened: the group went past the worker, and is still kept for offline play.
    const earlyContext = await browser.newContext(PHONE);
    await earlyContext.addInitScript(() => {
      const workers = navigator.serviceWorker;
      const register = workers.register.bind(workers);
      workers.register = (...args) => new Promise((ok, no) => {
        window.vexmarkRegisterWorker = () => register(...args).then(ok, no);
      });
    });
    const latePage = await earlyContext.newPage();
    watchConsole(latePage, logs);
    await latePage.goto(url);
    await waitMainMenu(latePage);
    await touch(latePage, 'Canvas/menu/mainMenu/botones/buttonLogos');
    await touch(latePage, 'Canvas/menu/logoMenu/bt_Grupos/buttonGrupo1');
    await waitActive(latePage, 'Canvas/menu/logoMenu/seccion1');
    if (await latePage.evaluate(() => !!navigator.serviceWorker.controller)) fail('a service worker took over before it was let register');
    // The page asks for its worker a little after its start; once it has, the
    // worker is let in.
    await until(latePage, 'the page to ask for its service worker', () => typeof window.vexmarkRegisterWorker === 'function',
                null, 20000);
    await latePage.evaluate(() => window.vexmarkRegisterWorker());
    await until(latePage, 'the late service worker to control the page', () => !!navigator.serviceWorker.controller, null, 20000);
    await until(latePage, 'group 1 to be kept by the late service worker', async () => {
      const wanted = new URL('logos/group1.vxlogos', location.href).href;
      for (const name of await caches.keys()) if (await (await caches.open(name)).match(wanted)) return true;
      return false;
    }, null, 10000);
    await earlyContext.setOffline(true);
    await latePage.reload();
    await waitMainMenu(latePage);
    await touch(latePage, 'Canvas/menu/mainMenu/botones/buttonLogos');
    await touch(latePage, 'Canvas/menu/logoMenu/bt_Grupos/buttonGrupo1');
    await waitActive(latePage, 'Canvas/menu/logoMenu/seccion1', 15000);
    await earlyContext.close();
    console.log('group 1 opened before the service worker took over: kept, and shown offline');

    // Landscape, and a notched phone (safe-area insets).
    // Landscape, on a system that asks for reduced motion: the option's first value is on.
    const wide = await visit(browser, url, { logs, context: { viewport: { width: 844, height: 390 }, reducedMotion: 'reduce' } });
    await wide.page.waitForTimeout(1000);
    await wide.page.screenshot({ path: join(shots, '6-landscape.png') });
    await touch(wide.page, 'Canvas/menu/mainMenu/botones/buttonOptions');
    const calmWide = await textOf(wide.page, `${OPTIONS}filaMovimiento/buttonMovimiento/label`);
    if (calmWide !== 'Sí') fail(`reduced motion reads ${calmWide} on a first visit whose system asks for it`);
    await wide.context.close();
    const notched = await visit(browser, url, { logs, safeArea: { top: 47, left: 0, right: 0, bottom: 34 } });
    await notched.page.waitForTimeout(1000);
    const insets = await notched.page.evaluate(() => Module.vexmarkSafeArea());
    // The corner's back button sits below the notch, and goes back up when
    // the notch goes.
    await touch(notched.page, 'Canvas/menu/mainMenu/botones/buttonOptions');
    const volver = 'Canvas/menu/buttonVolver';
    const underNotch = await touchable(notched.page, volver, 10000);
    await notched.page.screenshot({ path: join(shots, '7-notched.png') });
    await notched.safeAreaSession.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 0, left: 0, right: 0, bottom: 0 } });
    await until(notched.page, 'the notch to go', () => Module.vexmarkSafeArea()[1] === 0, null, 5000);
    await notched.page.waitForTimeout(1500);
    const plainTop = await touchable(notched.page, volver, 10000);
    const moved = underNotch.y - plainTop.y;
    if (Math.abs(moved - insets[1]) > 2) fail(`the back button moved ${moved} px for a ${insets[1]} px notch`);
    await notched.context.close();
    console.log(`landscape and a notched viewport (insets ${JSON.stringify(insets)}) reach the main menu; the corner button moved ${moved.toFixed(1)} px below the notch`);

    // The production page, on the plainest static server: it starts, and
    // nothing of the test hook is in it.
    for (const name of readdirSync(production)) {
      if (!/\.(html|js|wasm)$/.test(name)) continue;
      const text = readFileSync(join(production, name)).toString('latin1');
      for (const trace of ['vexmark_web_object', 'vexmark_web_tagged', 'vexmarkTest', 'testhook', 'test-hook'])
        if (text.includes(trace)) fail(`the production page's ${name} carries "${trace}"`);
    }
    const prodContext = await browser.newContext(PHONE);
    const prod = await prodContext.newPage();
    watchConsole(prod, logs);
    await prod.goto(plain.url);
    await prod.waitForSelector('#loading', { state: 'detached', timeout: 60000 });
    await prod.waitForTimeout(2000);
    if (await prod.evaluate(() => typeof window.vexmarkTest !== 'undefined' || typeof Module._vexmark_web_object !== 'undefined'))
      fail('the production page has the test hook');
    await prod.screenshot({ path: join(shots, '8-production.png') });
    await prodContext.close();
    console.log('production page on a plain static server: started, no test hook');

    // A host that sends the code under another type than application/wasm,
    // which the browser will not compile as it streams: the page compiles
    // it from its bytes instead.
    const typedContext = await browser.newContext(PHONE);
    await typedContext.route('**/index.wasm', async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    });
    const typed = await typedContext.newPage();
    watchConsole(typed, logs);
    await typed.goto(plain.url);
    await typed.waitForSelector('#loading', { state: 'detached', timeout: 60000 });
    await typedContext.close();
    console.log('production page with its code sent as application/octet-stream: started');

    // Four lines not of the page's are expected: the probe refused while
    // offline, the software GL's note when a screenshot reads the canvas,
    // Playwright's own when it keeps the 4 Mbit/s visit's worker out, and
    // Chromium's note on the age of the one audio node a page without threads
    // can feed (the sound device opens at the first touch).
    const bad = logs.filter((l) => (l.type === 'warning' || l.type === 'error') &&
                                   !l.text.includes('net::ERR_INTERNET_DISCONNECTED') &&
                                   !l.text.includes('The ScriptProcessorNode is deprecated') &&
                                   !l.text.includes('Service Worker registration blocked by Playwright') &&
                                   !l.text.includes('GPU stall due to ReadPixels'));
    if (bad.length) fail(`the console had ${bad.length} warnings or errors:\n${bad.slice(0, 20).map((l) => l.text).join('\n')}`);
    for (const l of logs) {
      const m = l.text.match(/logo catalogue: group (\d+) loaded, (\d+) sprites in (\d+) ms/);
      if (m) { figures.push(`group ${m[1]} decoded: ${m[2]} sprites in ${m[3]} ms`); break; }
    }
    console.log(figures.map((f) => `figure: ${f}`).join('\n'));
    console.log('phone e2e: passed');
  } catch (e) {
    console.error(`phone e2e: FAILED: ${e.message}`);
    if (page) await page.screenshot({ path: join(shots, 'failure.png') }).catch(() => {});
    console.error(logs.slice(-60).map((l) => l.text).join('\n'));
    console.error(figures.join('\n'));
    process.exitCode = 1;
  } finally {
    await browser.close();
    server.kill('SIGCONT');
    server.kill();
    plain.server.kill();
  }
}

await run();
