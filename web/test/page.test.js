// The page end to end in the system's Chromium (headless, software WebGL): load, tap to
// play, walk with the stick, chop by standing, sell with a second finger while the first
// holds the stick, the other touch controls (pause, music, effects, the upgrade panel, a
// rewarded video and its close), a page that is not blank, progress kept across a reload,
// pause on hide, a second tab turned away, and play offline from the cache.
//   node web/test/page.test.js [www folder]      TL_CHROMIUM=/path/to/chromium to choose one
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const {serve} = require('../serve.js');
const png = require('./png.js');

const www = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web/www'));
const shotPath = process.env.TL_WEB_SHOT || '';
const WAIT = 300000;  // an upper bound for slow machines, never a measure of speed

function findChromium() {
  if (process.env.TL_CHROMIUM) return process.env.TL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch (e) { /* next */ }
    }
  throw new Error('no chromium on PATH; install it (scripts/setup-web) or set TL_CHROMIUM');
}

const results = [];
async function step(name, fn) {
  if (results.some((r) => !r.ok)) {
    results.push({name, ok: false, why: 'not run: an earlier step failed'});
    console.log(`SKIP ${name}`);
    return;
  }
  try {
    await fn();
    results.push({name, ok: true});
    console.log(`ok   ${name}`);
  } catch (e) {
    results.push({name, ok: false, why: e.message});
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function expect(cond, what) { if (!cond) throw new Error(what); }

const state = (page) => page.evaluate(() => window.timberlane.state());
const until = (page, fn, arg) => page.waitForFunction(fn, {timeout: WAIT, polling: 100}, arg);
const coins = (s) => (s.prefs.ints.TotalCoins || 0);

// Touches through the browser's own input pipeline, several fingers at once.
class Fingers {
  constructor(cdp, page) { this.cdp = cdp; this.page = page; this.down = new Map(); }
  async rect() {
    return this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return {x: r.left, y: r.top, w: r.width, h: r.height};
    });
  }
  // Positions are fractions of the canvas, from its top-left.
  async at(fx, fy) { const r = await this.rect(); return {x: r.x + fx * r.w, y: r.y + fy * r.h}; }
  points() { return [...this.down].map(([id, p]) => ({x: p.x, y: p.y, id})); }
  async start(id, fx, fy) {
    this.down.set(id, await this.at(fx, fy));
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: this.points()});
  }
  async move(id, fx, fy) {
    this.down.set(id, await this.at(fx, fy));
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: this.points()});
  }
  async tap(id, where) {
    await this.start(id, where.x, where.y);
    await this.end(id);
  }
  async end(id) {
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: this.points()});
  }
}

// Where the HUD puts its controls on a 9:16 portrait screen, as fractions of the canvas.
const STICK = {x: 0.5, y: 0.823};
const SELL = {x: 0.176, y: 0.925};
const GEAR = {x: 0.898, y: 0.054};
const MUSIC = {x: 0.355, y: 0.484};
const RESUME = {x: 0.5, y: 0.583};
const EFFECTS = {x: 0.644, y: 0.484};
const AXE = {x: 0.822, y: 0.925};
const UPGRADE = {x: 0.5, y: 0.5625};
const POP_CLOSE = {x: 0.770, y: 0.395};
const COIN_VIDEO = {x: 0.889, y: 0.375};
const AD_CLOSE = {x: 0.889, y: 0.0625};

async function openGame(browser, url) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
  page.on('console', (m) => { if (m.type() === 'error') console.log(`console: ${m.text()}`); });
  await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true});
  await page.goto(url, {waitUntil: 'load', timeout: WAIT});
  return page;
}

async function tapToPlay(page) {
  await until(page, () => window.timberlane && (window.timberlane.loaded || window.timberlane.failed));
  const failed = await page.evaluate(() => window.timberlane.failed);
  expect(!failed, `the page says: ${failed}`);
  await page.tap('#play');
  await until(page, () => window.timberlane.started || window.timberlane.failed);
  expect(!(await page.evaluate(() => window.timberlane.failed)), 'the game failed to start');
  // The first frames run the opening; wait until the game is really stepping.
  await until(page, () => { const s = window.timberlane.state(); return s && s.frame > 30; });
}

async function main() {
  expect(fs.existsSync(path.join(www, 'index.html')), `no page in ${www}: build it with scripts/build-web`);
  const {server, url} = await serve(www, '127.0.0.1', 0);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'timberlane-chromium-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
    '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-features=Translate,MediaRouter', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, args,
    userDataDir: profile, protocolTimeout: WAIT});
  let page;
  let cdp;
  let fingers;
  const before = {};
  try {
    await step('the page loads with a loading bar and offers "tap to play"', async () => {
      page = await openGame(browser, url);
      const cover = await page.evaluate(() => ({
        bar: !!document.getElementById('bar'), viewport: document.querySelector('meta[name=viewport]').content,
        manifest: !!document.querySelector('link[rel=manifest]')}));
      expect(cover.bar && cover.manifest, 'the shell lacks its loading bar or manifest');
      expect(/width=device-width/.test(cover.viewport), 'no device-width viewport');
      await until(page, () => window.timberlane && (window.timberlane.loaded || window.timberlane.failed));
      const label = await page.$eval('#play', (b) => getComputedStyle(b).display !== 'none' && b.textContent);
      expect(label === 'Tap to play', `the play button reads ${label}`);
    });

    await step('a tap starts the game', async () => {
      await tapToPlay(page);
      cdp = await page.createCDPSession();
      fingers = new Fingers(cdp, page);
      const s = await state(page);
      before.z = s.player.position[2];
      before.coins = coins(s);
    });

    await step('dragging the stick up walks the player through the opening into the forest', async () => {
      await fingers.start(0, STICK.x, STICK.y);
      for (let i = 1; i <= 5; ++i) await fingers.move(0, STICK.x, STICK.y - 0.02 * i);
      await until(page, (z) => window.timberlane.state().player.position[2] > z + 2, before.z);
      // A fresh game opens away from the forest; walking far enough leads into it.
      await until(page, () => window.timberlane.state().trees.length > 0);
      // Still holding the stick: the player walks up to the first row, where the trees stop him.
      await until(page, () => window.timberlane.state().player.position[2] > -3);
      await fingers.end(0);
    });

    await step('standing at a tree chops it into stock', async () => {
      await until(page, () => (window.timberlane.state().prefs.ints.Green || 0) > 0);
    });

    await step('SELL tapped by a second finger while the first holds the stick turns stock into coins', async () => {
      const s0 = await state(page);
      const hudBefore = s0.hud.CoinsText && s0.hud.CoinsText.text;
      await fingers.start(0, STICK.x, STICK.y);
      await fingers.move(0, STICK.x + 0.001, STICK.y);  // resting on the stick, not walking
      await fingers.start(1, SELL.x, SELL.y);
      await fingers.end(1);
      await until(page, (c) => (window.timberlane.state().prefs.ints.TotalCoins || 0) > c, coins(s0));
      await fingers.end(0);
      const s1 = await state(page);
      expect((s1.prefs.ints.Green || 0) < (s0.prefs.ints.Green || 0) || (s0.prefs.ints.Green || 0) === 0,
        'the stock was not sold');
      if (hudBefore !== undefined) expect(s1.hud.CoinsText.text !== hudBefore, 'the coins on the HUD did not change');
      before.coins = coins(s1);
      before.sells = s1.log.filter((l) => /sell/i.test(l)).length;
    });

    await step('one tap is one press: the gear pauses, music toggles once, RESUME plays on', async () => {
      const muted = (st) => st.log.filter((l) => /^IsMusicMuted /.test(l));
      await fingers.tap(3, GEAR);
      await until(page, () => window.timberlane.state().timeScale === 0);
      const lines = muted(await state(page)).length;
      await fingers.tap(4, MUSIC);
      await until(page, (n) => window.timberlane.state().log.filter((l) => /^IsMusicMuted /.test(l)).length > n, lines);
      // A second press, had the tap made one, comes within a frame or two: let several pass.
      const f = (await state(page)).frame;
      await until(page, (f0) => window.timberlane.state().frame > f0 + 10, f);
      const after = muted(await state(page));
      expect(after.length === lines + 1, `one tap toggled the music ${after.length - lines} times`);
      await fingers.tap(5, RESUME);
      await until(page, () => window.timberlane.state().timeScale > 0);
    });

    await step('the effects button on the pause screen toggles once per tap', async () => {
      const fx = () => window.timberlane.state().log.filter((l) => /^IsFXSoundMuted /.test(l)).length;
      await fingers.tap(3, GEAR);
      await until(page, () => window.timberlane.state().timeScale === 0);
      const lines = await page.evaluate(fx);
      await fingers.tap(4, EFFECTS);
      await until(page, (n, f) => window.timberlane.state().log.filter((l) => /^IsFXSoundMuted /.test(l)).length > n, lines);
      const f = (await state(page)).frame;
      await until(page, (f0) => window.timberlane.state().frame > f0 + 10, f);
      expect((await page.evaluate(fx)) === lines + 1, 'one tap toggled the effects more than once');
      await fingers.tap(5, RESUME);
      await until(page, () => window.timberlane.state().timeScale > 0);
    });

    await step('AXE opens the upgrade panel, UPGRADE without the coins buys nothing, the × closes it', async () => {
      const s0 = await state(page);
      await fingers.tap(6, AXE);
      await until(page, () => window.timberlane.state().objects.AxeUpgradePop === true);
      await fingers.tap(7, UPGRADE);
      const f = (await state(page)).frame;
      await until(page, (f0) => window.timberlane.state().frame > f0 + 10, f);
      const s1 = await state(page);
      expect(coins(s1) === coins(s0), `the coins went from ${coins(s0)} to ${coins(s1)}`);
      expect((s1.prefs.ints.AxeDamageLevel || 1) === (s0.prefs.ints.AxeDamageLevel || 1), 'an upgrade was bought');
      await fingers.tap(8, POP_CLOSE);
      await until(page, () => window.timberlane.state().objects.AxeUpgradePop === false);
    });

    await step('a rewarded video opens from its button, stops the game, and its × closes it', async () => {
      const closed = () => window.timberlane.state().log.filter((l) => /RewardedAdClosed/.test(l)).length;
      const before = await page.evaluate(closed);
      await fingers.tap(9, COIN_VIDEO);
      await until(page, () => window.timberlane.state().timeScale === 0);
      await fingers.tap(10, AD_CLOSE);
      await until(page, (n) => window.timberlane.state().log.filter((l) => /RewardedAdClosed/.test(l)).length > n, before);
      await until(page, () => window.timberlane.state().timeScale > 0);
    });

    await step('a desktop browser plays with the mouse and the keyboard too', async () => {
      await page.keyboard.press('Escape');  // Esc pauses, R resumes
      await until(page, () => window.timberlane.state().timeScale === 0);
      await page.keyboard.press('KeyR');
      await until(page, () => window.timberlane.state().timeScale > 0);
      const click = async (where) => { const p = await fingers.at(where.x, where.y); await page.mouse.click(p.x, p.y); };
      await click(GEAR);
      await until(page, () => window.timberlane.state().timeScale === 0);
      await click(RESUME);
      await until(page, () => window.timberlane.state().timeScale > 0);
    });

    await step('a screenshot of the page shows the game, not a blank canvas', async () => {
      const shot = Buffer.from(await page.screenshot({type: 'png'}));
      if (shotPath) fs.writeFileSync(shotPath, shot);
      const img = png.decode(shot);
      const colours = new Set();
      for (let i = 0; i < img.pixels.length; i += img.channels * 7)
        colours.add((img.pixels[i] << 16) | (img.pixels[i + 1] << 8) | img.pixels[i + 2]);
      expect(colours.size > 50, `only ${colours.size} colours in the screenshot`);
    });

    await step('hiding the page pauses the game and saves it to the browser database', async () => {
      const saves = await page.evaluate(() => window.timberlane.saves);
      await page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
        Object.defineProperty(document, 'hidden', {value: true, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await until(page, (n) => window.timberlane.saves > n, saves);
      const s = await state(page);
      expect(s.timeScale === 0, `time scale ${s.timeScale} after hiding`);
      await page.evaluate(() => {
        delete document.visibilityState;
        delete document.hidden;
        document.dispatchEvent(new Event('visibilitychange'));
      });
      before.saved = s.prefs.ints;
    });

    await step('a second tab says the game is open elsewhere', async () => {
      const other = await openGame(browser, url);
      await until(other, () => window.timberlane && window.timberlane.failed);
      const text = await other.evaluate(() => window.timberlane.failed);
      expect(/open in another tab/.test(text), `the second tab says: ${text}`);
      await other.close();
    });

    await step('after a reload the progress is there', async () => {
      await page.reload({waitUntil: 'load', timeout: WAIT});
      await tapToPlay(page);
      const s = await state(page);
      expect(coins(s) === before.coins, `coins ${coins(s)} after the reload, ${before.coins} before`);
      // Until Dorthy follows, each start replays the opening walk, and the coins show once it
      // hands over to the forest.
      fingers = new Fingers(await page.createCDPSession(), page);
      await fingers.start(0, STICK.x, STICK.y);
      for (let i = 1; i <= 5; ++i) await fingers.move(0, STICK.x, STICK.y - 0.02 * i);
      await until(page, () => window.timberlane.state().trees.length > 0);
      await fingers.end(0);
      await until(page, () => window.timberlane.state().hud.CoinsText.text !== '0').catch(async () => {
        const st = await state(page);
        throw new Error(`the HUD shows ${st.hud.CoinsText.text} coins after the reload (store ${coins(st)})`);
      });
    });

    await step('offline, the page plays from its cache', async () => {
      await until(page, () => navigator.serviceWorker && navigator.serviceWorker.controller !== null);
      await page.setOfflineMode(true);
      await page.reload({waitUntil: 'load', timeout: WAIT});
      await tapToPlay(page);
      const s = await state(page);
      expect(coins(s) === before.coins, 'offline, the progress is not there');
      await page.setOfflineMode(false);
    });
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.log(`FAIL ${e.message}`);
  console.log(`0 passed, 1 failed`);
  process.exit(1);
});
