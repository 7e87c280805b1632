// The game's page (build-web/site, made by tools/web/build.sh) in headless Chromium, played with real
// pointer events at the places the headless automation taps: the home screen, the people, type and
// flavour screens and the ingredients screen look as the desktop host draws them; sound is decoded and
// plays; the camera goes live behind the capture screen; a face chosen in the album is kept, and after a
// reload the chef still wears it and the finger prompt (seen once) stays away.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serve } = require('./lib/server');
const { launch, openPage } = require('./lib/browser');
const { compareShots } = require('./lib/compare');
const { scene, untilScene, tap, tapUntilScene } = require('./lib/play');

const ROOT = path.resolve(__dirname, '../..');
const SITE = path.join(ROOT, 'build-web/site');
const HOST = path.join(ROOT, 'build/frosting-fair');
const OUT = path.join(ROOT, 'build-web/test-output');
const WIDTH = 640;
const HEIGHT = 960;
// At most this share of the still pixels may be off (lib/compare.js; docs/web-tests.md says why).
const MAX_OFF = 0.005;

let server;
let browser;

// The headless host's pictures: each script played at the same size, into OUT/reference.
function playReferences() {
  const shots = path.join(OUT, 'reference');
  fs.rmSync(OUT, { recursive: true, force: true });
  fs.mkdirSync(shots, { recursive: true });
  const play = (script, data) => execFileSync(HOST, [
    '--headless', '--size', `${WIDTH}x${HEIGHT}`, '--script', path.join(__dirname, script), '--shots', shots,
    '--data', path.join(OUT, data), '--log', path.join(OUT, script + '.log'),
  ], { stdio: ['ignore', 'ignore', 'pipe'] });  // its log is in OUT; a failing run throws with stderr
  play('road.script', 'road-data');
  play('photo.script', 'photo-data');
  play('people-again.script', 'photo-data');  // over the folder the photo left
  return shots;
}

let references;

before(async () => {
  assert.ok(fs.existsSync(path.join(SITE, 'index.html')), 'build the page first: bash tools/web/build.sh');
  assert.ok(fs.existsSync(HOST), 'build the native host first');
  references = playReferences();
  server = await serve(SITE);
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

// The page's screen looks as the host drew it. The page runs on real time and a loaded machine draws fewer
// frames a second, so a screen may settle a little later than the host's: the page is shot again, a moment
// apart, a few times before it fails (a wrong picture stays wrong).
async function expectLike(page, name, { reference = name, attempts = 5 } = {}) {
  const refs = [1, 2, 3].map((n) => path.join(references, `${reference}-${n}.png`));
  let summary = '';
  for (let attempt = 1; attempt <= attempts; ++attempt) {
    const shot = path.join(OUT, `${name}-page.png`);
    await page.screenshot({ path: shot });
    const verdict = await compareShots(page, shot, refs, { diffPath: path.join(OUT, `${name}-diff.png`) });
    summary = `${name}: ${(verdict.off * 100).toFixed(2)}% of the still pixels off, ` +
              `${(verdict.still * 100).toFixed(1)}% still, mean difference ${verdict.meanDifference.toFixed(2)}` +
              (attempt > 1 ? ` (shot ${attempt})` : '');
    console.log(summary);
    assert.ok(verdict.still > 0.5, `${summary}: too little of the screen holds still to compare`);
    if (verdict.off <= MAX_OFF) return;
    await page.waitForTimeout(400);
  }
  assert.fail(`${summary} (see ${OUT})`);
}

// A slow storage, as on a slow phone: IndexedDB answers the page's opening of its database late, so the
// game's first frames come long before the saved state (the page must hold the game back until it is in).
function slowStorage() {
  const open = IDBFactory.prototype.open;
  const setSuccess = Object.getOwnPropertyDescriptor(IDBRequest.prototype, 'onsuccess').set;
  IDBFactory.prototype.open = function () {
    const request = open.apply(this, arguments);
    Object.defineProperty(request, 'onsuccess', {
      set(handler) { setSuccess.call(request, (event) => setTimeout(() => handler.call(request, event), 1500)); },
    });
    return request;
  };
}

async function openGame(context, { slow = false } = {}) {
  const page = await openPage(browser, { context });
  if (slow) await page.addInitScript(slowStorage);
  // Whether the saved state was in when the game launched (the page says "running" then).
  await page.addInitScript(() => {
    window.addEventListener('whisk-state', (event) => {
      if (event.detail.state === 'running') window.savedStateAtLaunch = !!(Module.whiskStorage && Module.whiskStorage.ready);
    });
  });
  await page.goto(server.url);
  await untilScene(page, 'HomeLayer', 60000);
  return page;
}

// From the home screen to the chosen chef's capture screen (the photo frame on the people screen).
async function toCaptureScreen(page) {
  await page.waitForTimeout(3000);
  await tapUntilScene(page, 'btn_play', 'ChoosePeople');
  await page.waitForTimeout(2500);
  await tap(page, 'faceTouch');
  await untilScene(page, 'CamerLayer');
}

const newContext = () => browser.newContext({ viewport: { width: WIDTH, height: HEIGHT }, deviceScaleFactor: 1 });

test('the normal road looks as the desktop draws it, from the home screen to the ingredients, with its sound', async () => {
  const context = await newContext();
  const page = await openGame(context);
  await page.waitForTimeout(3000);
  await expectLike(page, 'home');
  await tapUntilScene(page, 'btn_play', 'ChoosePeople');
  await page.waitForTimeout(2500);
  await expectLike(page, 'people');
  await tapUntilScene(page, 'btn_next', 'SelectPage');
  await page.waitForTimeout(2600);
  await expectLike(page, 'select');
  await tapUntilScene(page, 'Layer1', 'ChooseLayer');
  await page.waitForTimeout(2700);
  await expectLike(page, 'flavour');
  await tapUntilScene(page, 'Vanilla', 'AddIngredients');
  await page.waitForTimeout(2000);
  await expectLike(page, 'ingredients');

  // The sound: every effect the road asked for was decoded, the music streamed, and they played on a
  // running context.
  const audio = await page.evaluate(() => ({ ...Module.whiskAudio }));
  assert.equal(audio.state, 'running');
  assert.equal(audio.failed, 0);
  assert.ok(audio.decoded >= 5 && audio.started >= 5, JSON.stringify(audio));
  assert.ok(audio.streamed >= 1, JSON.stringify(audio));
  assert.equal(audio.musicPlaying, true);
  await page.waitForFunction(() => Module.whiskAudio.musicSounding);

  // The page hidden (another tab, the phone locked): the game pauses its music and the context stops;
  // shown again, both come back.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForFunction(() => Module.whiskAudio.state === 'suspended' && !Module.whiskAudio.musicPlaying);
  await setHidden(false);
  await page.waitForFunction(() => Module.whiskAudio.state === 'running' && Module.whiskAudio.musicPlaying);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a face from the album is kept across a reload, and so is the finger prompt once seen', async () => {
  const context = await newContext();
  let page = await openGame(context);
  await page.waitForTimeout(3000);
  await tapUntilScene(page, 'btn_play', 'ChoosePeople');
  await page.waitForTimeout(2500);
  assert.ok(await page.evaluate(() => Module.whiskNodePoint('finger')), 'a first visit shows the finger prompt');
  await tap(page, 'faceTouch');
  await untilScene(page, 'CamerLayer');
  // The camera (Chromium's stand-in device) goes live behind the capture screen.
  await page.waitForFunction(() => Module.whiskPhotos && Module.whiskPhotos.camera === 'live' && Module.whiskPhotos.frames > 2);
  await page.waitForTimeout(700);
  const chooser = page.waitForEvent('filechooser');
  await tap(page, 'btn_album');
  await (await chooser).setFiles(path.join(ROOT, 'tests/e2e/photos/face.jpg'));
  await untilScene(page, 'AdjustLayer');
  await page.waitForTimeout(500);
  await tap(page, 'btn_ok');
  await untilScene(page, 'ChoosePeople');
  await page.waitForFunction(() => Module.whiskPhotos.camera === 'closed');
  assert.ok(page.lines.includes('PeopleData: the face photo myHead4.png was kept'), page.lines.slice(-30).join('\n'));
  await page.waitForFunction(() => !Module.whiskStorage.saving && Module.whiskStorage.saves > 0);
  assert.equal((await page.evaluate(() => Module.whiskStorage)).failures, 0);
  await page.close();

  page = await openGame(context, { slow: true });
  assert.equal(await page.evaluate(() => window.savedStateAtLaunch), true, 'the game launched before its saved state was in');
  const storage = await page.evaluate(() => ({ ...Module.whiskStorage }));
  assert.equal(storage.loaded, 2, 'the settings and the face came back: ' + JSON.stringify(storage));
  await page.waitForTimeout(3000);
  await tapUntilScene(page, 'btn_play', 'ChoosePeople');
  await page.waitForTimeout(2500);
  assert.equal(await page.evaluate(() => Module.whiskNodePoint('finger')), null, 'the prompt was seen already');
  await expectLike(page, 'people-again');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a picture from the browser\'s camera reaches the adjusting screen and is kept; a refused camera says so; an unreadable album file too', async () => {
  let context = await newContext();
  let page = await openGame(context);
  await toCaptureScreen(page);
  await page.waitForFunction(() => Module.whiskPhotos.camera === 'live' && Module.whiskPhotos.frames > 2);
  await page.waitForTimeout(700);
  await tap(page, 'btn_camer');
  await untilScene(page, 'AdjustLayer');
  await page.waitForTimeout(500);
  await tap(page, 'btn_ok');
  await untilScene(page, 'ChoosePeople');
  assert.ok(page.lines.includes('PeopleData: the face photo myHead4.png was kept'), page.lines.slice(-30).join('\n'));
  assert.equal(await page.evaluate(() => Module.whiskPhotos.camera), 'closed', 'the camera is closed after the screen');
  await context.close();

  // The player (or the browser) refuses the camera: the capture screen shows its camera message.
  context = await newContext();
  page = await openPage(browser, { context });
  await page.addInitScript(() => {
    navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
  });
  await page.goto(server.url);
  await untilScene(page, 'HomeLayer', 60000);
  await toCaptureScreen(page);
  await page.waitForFunction(() => Module.whiskPhotos.camera === 'refused');
  await page.waitForTimeout(700);
  await tap(page, 'btn_camer');
  await page.waitForTimeout(300);
  assert.ok(page.lines.includes('CamerLayer: You have no access to the camera. Please check your device settings and try again'),
            page.lines.slice(-20).join('\n'));
  assert.equal(await scene(page), 'CamerLayer');
  assert.ok(page.lines.includes('WebPhotos: the camera is refused (NotAllowedError)'));

  // The album still works without a camera; a file the browser cannot read as a picture shows the
  // storage message, as on the desktop.
  await page.waitForTimeout(800);
  await tap(page, 'btn_ok');
  await page.waitForTimeout(800);
  const chooser = page.waitForEvent('filechooser');
  await tap(page, 'btn_album');
  await (await chooser).setFiles(path.join(ROOT, 'tests/e2e/photos/unreadable.jpg'));
  const storageMessage = 'CamerLayer: You have no access to the storage. Please check your device settings and try again';
  await page.waitForFunction(() => Module.whiskPhotos.album === 'chosen');
  for (let i = 0; i < 40 && !page.lines.includes(storageMessage); ++i) await page.waitForTimeout(50);
  assert.ok(page.lines.includes(storageMessage), page.lines.slice(-20).join('\n'));
  assert.ok(page.lines.includes('WebPhotos: the browser cannot read the chosen file as a picture'));
  assert.equal(await scene(page), 'CamerLayer');
  assert.deepEqual(page.errors, []);
  await context.close();
});
