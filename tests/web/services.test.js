// The page's sound and saved state in headless Chromium, through the harness page (tests/web/harness):
// the real WebAudioBackend on the browser's AudioContext and the real WebStorage over IndexedDB, driven at
// the moments the game meets only by chance — a play before its sound is decoded, a stop before that, a
// sound the decoder refuses, a pause longer than the sound, the first touch, the page hidden, and a reload
// in the middle of a write-back.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { serve } = require('./lib/server');
const { launch, openPage } = require('./lib/browser');

const ROOT = path.resolve(__dirname, '../..');
const HARNESS = path.join(ROOT, 'build-web/harness');

let server;
let browser;

before(async () => {
  execFileSync('bash', [path.join(__dirname, 'harness/build.sh')], { stdio: 'inherit' });
  server = await serve(HARNESS);
  // As on a phone or a fresh desktop browser: no sound before the player has touched the page.
  browser = await launch([], { gestureForSound: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function harness(context, query = '') {
  const page = await openPage(browser, { context });
  await page.goto(server.url + query);
  await page.waitForFunction(() => window.harnessReady === true);
  return page;
}

// Calls a harness entry point; numbers and strings only.
function call(page, name, ...args) {
  return page.evaluate(({ name, args }) => {
    const types = args.map((value) => (typeof value === 'string' ? 'string' : 'number'));
    const returns = name === 'harness_read' || name === 'harness_collect' ? 'string' : 'number';
    return Module.ccall(name, returns, types, args);
  }, { name, args });
}

const audio = (page) => page.evaluate(() => ({ ...Module.whiskAudio }));
const storage = (page) => page.evaluate(() => ({ ...Module.whiskStorage }));

// Collects finished voices until `voices` have all ended (or the wait runs out).
async function collectUntil(page, voices, seconds = 5) {
  const ended = [];
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline && !voices.every((voice) => ended.includes(voice))) {
    const text = await call(page, 'harness_collect');
    if (text) ended.push(...text.split(',').map(Number));
    await page.waitForTimeout(50);
  }
  return ended;
}

async function unlockedAudio(context) {
  const page = await harness(context);
  assert.equal(await call(page, 'harness_audio_open'), 1);
  await page.mouse.click(10, 10);  // the first touch
  await page.waitForFunction(() => Module.whiskAudio.unlocked && Module.whiskAudio.state === 'running');
  return page;
}

// Runs `expression` in the page without counting as a touch (playwright-core's own evaluation does count:
// the browser would then let the sound start by itself).
async function untouched(page, expression) {
  const session = page.cdp || (page.cdp = await page.context().newCDPSession(page));
  const { result, exceptionDetails } = await session.send('Runtime.evaluate', {
    expression, userGesture: false, awaitPromise: true, returnByValue: true,
  });
  if (exceptionDetails) throw new Error(exceptionDetails.text + ': ' + expression);
  return result.value;
}

async function untouchedUntil(page, expression) {
  for (let tries = 0; tries < 100; ++tries) {
    if (await untouched(page, expression)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error('never true: ' + expression);
}

test('the audio context waits for the first touch: one-shot plays are dropped, loops start with it', async () => {
  const page = await openPage(browser);
  await page.goto(server.url + '?audio');  // the sound opens as the page loads, as the game's does
  await untouchedUntil(page, 'window.harnessReady === true');
  const run = (call) => untouched(page, `Module.ccall(${call})`);
  assert.equal(await run(`'harness_make_sound', 'number', ['string', 'number'], ['/tone.wav', 0.3]`), 1);
  const tone = await run(`'harness_load_effect', 'number', ['string'], ['/tone.wav']`);
  assert.ok(tone > 0);
  await untouchedUntil(page, 'Module.whiskAudio.decoded === 1');
  let stats = await untouched(page, '({ ...Module.whiskAudio })');
  assert.equal(stats.state, 'suspended');
  assert.equal(stats.unlocked, false);

  await run(`'harness_play', 'number', ['number', 'number', 'number'], [1, ${tone}, 0]`);  // one-shot
  await run(`'harness_play', 'number', ['number', 'number', 'number'], [2, ${tone}, 1]`);  // a loop
  assert.equal(await run(`'harness_collect', 'string', [], []`), '1', 'the dropped one-shot is reported finished');
  stats = await untouched(page, '({ ...Module.whiskAudio })');
  assert.equal(stats.dropped, 1);
  assert.equal(stats.state, 'suspended', 'nothing sounds before the touch');
  assert.equal(stats.voices, 1, 'the loop waits');

  await page.mouse.click(20, 20);
  await untouchedUntil(page, "Module.whiskAudio.state === 'running'");
  stats = await untouched(page, '({ ...Module.whiskAudio })');
  assert.equal(stats.unlocked, true);
  assert.equal(stats.sounding, 1, 'the loop sounds after the touch');
  assert.ok(page.lines.includes('WebAudio: the audio context waits for the first touch'), page.lines.join('\n'));
  assert.ok(page.lines.includes('WebAudio: the audio context is running'), page.lines.join('\n'));
  await page.close();
});

test('a play asked before its sound is decoded starts once it is, and its end is reported', async () => {
  const page = await unlockedAudio();
  await call(page, 'harness_make_sound', '/short.wav', 0.2);
  // Load and play in one task: the decoder cannot have answered yet.
  const started = await page.evaluate(() => {
    const effect = Module.ccall('harness_load_effect', 'number', ['string'], ['/short.wav']);
    Module.ccall('harness_play', 'number', ['number', 'number', 'number'], [7, effect, 0]);
    return Module.whiskAudio.started;
  });
  assert.equal(started, 0);
  await page.waitForFunction(() => Module.whiskAudio.started === 1);
  assert.deepEqual(await collectUntil(page, [7]), [7]);
  assert.equal((await audio(page)).voices, 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a play stopped before its sound is decoded never starts and is not reported', async () => {
  const page = await unlockedAudio();
  await call(page, 'harness_make_sound', '/short.wav', 0.2);
  await page.evaluate(() => {
    const effect = Module.ccall('harness_load_effect', 'number', ['string'], ['/short.wav']);
    Module.ccall('harness_play', 'number', ['number', 'number', 'number'], [8, effect, 0]);
    Module.ccall('harness_stop', null, ['number'], [8]);
  });
  await page.waitForFunction(() => Module.whiskAudio.decoded === 1);
  await page.waitForTimeout(400);  // longer than the sound
  const stats = await audio(page);
  assert.equal(stats.started, 0);
  assert.equal(stats.voices, 0);
  assert.equal(await call(page, 'harness_collect'), '');
  await page.close();
});

test('a sound the browser cannot decode logs one line and its plays end at once', async () => {
  const page = await unlockedAudio();
  await call(page, 'harness_make_sound', '/broken.wav', 0);
  const broken = await call(page, 'harness_load_effect', '/broken.wav');
  assert.ok(broken > 0, 'the bytes were read; only the decoder can refuse them');
  assert.equal(await call(page, 'harness_play', 3, broken, 1), 1);
  assert.deepEqual(await collectUntil(page, [3]), [3]);
  const stats = await audio(page);
  assert.equal(stats.failed, 1);
  assert.equal(stats.started, 0);
  assert.equal(page.lines.filter((line) => line.startsWith('WebAudio: cannot decode /broken.wav')).length, 1);
  // A missing file is refused at once, as on the desktop.
  assert.equal(await call(page, 'harness_load_effect', '/no-such.wav'), 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a paused voice keeps its place: it does not end while paused and ends after resuming', async () => {
  const page = await unlockedAudio();
  await call(page, 'harness_make_sound', '/half.wav', 0.5);
  const half = await call(page, 'harness_load_effect', '/half.wav');
  await page.waitForFunction(() => Module.whiskAudio.decoded === 1);
  await call(page, 'harness_play', 4, half, 0);
  await page.waitForTimeout(150);
  await call(page, 'harness_pause', 4);
  assert.equal((await audio(page)).sounding, 0);
  assert.deepEqual(await collectUntil(page, [4], 1), [], 'no end while paused, even past the sound\'s length');
  await call(page, 'harness_resume', 4);
  assert.equal((await audio(page)).sounding, 1);
  assert.deepEqual(await collectUntil(page, [4]), [4]);
  // Freeing a sound ends its voices (reported), as a freed chunk's do on the desktop.
  await call(page, 'harness_play', 5, half, 1);
  await call(page, 'harness_free_effect', half);
  assert.deepEqual(await collectUntil(page, [5]), [5]);
  await page.close();
});

test('the music plays before its decode, pauses, resumes, ends, and follows the page being hidden', async () => {
  const page = await unlockedAudio();
  await call(page, 'harness_make_sound', '/song.wav', 0.4);
  const song = await page.evaluate(() => {
    const music = Module.ccall('harness_load_music', 'number', ['string'], ['/song.wav']);
    Module.ccall('harness_music_play', 'number', ['number', 'number'], [music, 0]);
    return music;
  });
  assert.ok(song > 0);
  assert.equal(await call(page, 'harness_music_playing'), 1, 'playing while it decodes');
  await call(page, 'harness_music_pause');
  assert.equal(await call(page, 'harness_music_playing'), 0);
  await page.waitForFunction(() => Module.whiskAudio.streamed === 1);
  await page.waitForTimeout(600);
  await call(page, 'harness_music_resume');
  assert.equal(await call(page, 'harness_music_playing'), 1, 'a pause longer than the track does not end it');
  await page.waitForFunction(() => !Module.whiskAudio.musicPlaying, null, { timeout: 5000 });
  assert.equal(await call(page, 'harness_music_playing'), 0, 'a one-shot track ends');

  // The page hidden: the context stops; visible again: it runs.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => Module.whiskAudio.state === 'suspended');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await page.waitForFunction(() => Module.whiskAudio.state === 'running');
  await page.close();
});

// The music is streamed through an <audio> element: its place in the track is the element's.
const musicTime = (page) => page.evaluate(() => Module.whiskAudio.musicTime);

async function streamedTrack(page, file, seconds) {
  await call(page, 'harness_make_sound', file, seconds);
  const track = await call(page, 'harness_load_music', file);
  assert.ok(track > 0);
  await page.waitForFunction(() => Module.whiskAudio.streamed === 1);
  return track;
}

test('streamed music loops, and the same track played again starts from its beginning and can end', async () => {
  const page = await unlockedAudio();
  const track = await streamedTrack(page, '/loop.wav', 0.5);
  assert.equal(await call(page, 'harness_music_play', track, 1), 1);
  await page.waitForFunction(() => Module.whiskAudio.musicSounding);
  const times = [];
  for (let i = 0; i < 30; ++i) {
    times.push(await musicTime(page));
    assert.equal(await call(page, 'harness_music_playing'), 1, 'a looping track never ends');
    await page.waitForTimeout(50);
  }
  assert.ok(times.some((time, i) => i > 0 && time < times[i - 1] - 0.1), 'went round: ' + times.join(' '));
  assert.ok(times.every((time) => time <= 0.5 + 0.01));

  await call(page, 'harness_music_play', track, 0);  // again, once
  assert.ok((await musicTime(page)) < 0.05, 'from its beginning');
  await page.waitForFunction(() => !Module.whiskAudio.musicPlaying, null, { timeout: 5000 });
  assert.equal(await call(page, 'harness_music_playing'), 0, 'a one-shot track ends');
  const stats = await audio(page);
  assert.equal(stats.decoded, 0, 'music is never decoded whole');
  assert.equal(stats.failed, 0);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('a pause and a hidden page keep the streamed music\'s place, and it goes on from there', async () => {
  const page = await unlockedAudio();
  const track = await streamedTrack(page, '/long.wav', 4);
  await call(page, 'harness_music_play', track, 0);
  await page.waitForFunction(() => Module.whiskAudio.musicTime > 0.3);
  await call(page, 'harness_music_pause');
  const paused = await musicTime(page);
  await page.waitForTimeout(500);
  assert.ok(Math.abs((await musicTime(page)) - paused) < 0.01, 'still while paused');
  assert.equal(await call(page, 'harness_music_playing'), 0);
  await call(page, 'harness_music_resume');
  await page.waitForFunction((paused) => Module.whiskAudio.musicTime > paused + 0.1, paused);
  assert.ok((await musicTime(page)) < paused + 1.5, 'on from where it was, not from elsewhere');

  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForFunction(() => Module.whiskAudio.state === 'suspended' && !Module.whiskAudio.musicSounding);
  const hidden = await musicTime(page);
  await page.waitForTimeout(500);
  assert.ok(Math.abs((await musicTime(page)) - hidden) < 0.01, 'quiet and still while hidden');
  await setHidden(false);
  await page.waitForFunction((hidden) => Module.whiskAudio.state === 'running' && Module.whiskAudio.musicTime > hidden + 0.1, hidden);

  await call(page, 'harness_music_stop');
  assert.equal(await call(page, 'harness_music_playing'), 0);
  assert.equal((await audio(page)).musicSounding, false);
  await page.close();
});

test('the streamed music sounds through the music gain, so its volume applies', async () => {
  const page = await harness();
  // An analyser on the music gain (the second gain the sound makes when it opens: the mix comes first),
  // beside the limiter: it hears what the music sends into the mix.
  await page.evaluate(() => {
    const make = AudioContext.prototype.createGain;
    const gains = [];
    AudioContext.prototype.createGain = function () {
      const gain = make.call(this);
      gains.push(gain);
      if (gains.length === 2) {
        window.musicAnalyser = this.createAnalyser();
        window.musicAnalyser.fftSize = 2048;
        gain.connect(window.musicAnalyser);
      }
      return gain;
    };
    window.musicPeak = () => {
      const samples = new Float32Array(window.musicAnalyser.fftSize);
      window.musicAnalyser.getFloatTimeDomainData(samples);
      return samples.reduce((peak, sample) => Math.max(peak, Math.abs(sample)), 0);
    };
  });
  assert.equal(await call(page, 'harness_audio_open'), 1);
  await page.mouse.click(10, 10);
  await page.waitForFunction(() => Module.whiskAudio.unlocked && Module.whiskAudio.state === 'running');
  const track = await streamedTrack(page, '/song.wav', 3);
  await call(page, 'harness_music_play', track, 1);
  await page.waitForFunction(() => Module.whiskAudio.musicSounding && window.musicPeak() > 0.1);
  const full = await page.evaluate(() => window.musicPeak());
  assert.ok(Math.abs(full - 8000 / 32768) < 0.03, `the tone's own peak at full volume: ${full}`);
  await call(page, 'harness_music_volume', 0.25);
  await page.waitForTimeout(200);
  const quarter = await page.evaluate(() => window.musicPeak());
  assert.ok(Math.abs(quarter / full - 0.25) < 0.05, `a quarter of it at a quarter volume: ${quarter}`);
  await call(page, 'harness_music_pause');
  await page.waitForTimeout(200);
  assert.ok((await page.evaluate(() => window.musicPeak())) < 0.001, 'quiet while paused');
  await page.close();
});

test('a track the browser cannot decode is refused with a reason; a freed track lets its file go', async () => {
  const page = await unlockedAudio();
  await page.evaluate(() => {
    window.trackUrls = { made: [], revoked: [] };
    const make = URL.createObjectURL;
    const revoke = URL.revokeObjectURL;
    URL.createObjectURL = (blob) => { const url = make(blob); window.trackUrls.made.push(url); return url; };
    URL.revokeObjectURL = (url) => { window.trackUrls.revoked.push(url); revoke(url); };
  });
  await call(page, 'harness_make_sound', '/broken.mp3', 0);
  const broken = await call(page, 'harness_load_music', '/broken.mp3');
  assert.ok(broken > 0, 'the bytes were read; only the decoder can refuse them');
  await call(page, 'harness_music_play', broken, 1);
  await page.waitForFunction(() => Module.whiskAudio.failed === 1);
  assert.equal(await call(page, 'harness_music_playing'), 0, 'a refused track does not play');
  const refusals = page.lines.filter((line) => line.startsWith('WebAudio: cannot decode /broken.mp3: '));
  assert.equal(refusals.length, 1, page.lines.join('\n'));
  assert.ok(refusals[0].length > 'WebAudio: cannot decode /broken.mp3: '.length, 'with its reason');
  assert.equal(await call(page, 'harness_load_music', '/no-such.mp3'), 0, 'a missing file is refused at once');
  await call(page, 'harness_free_music', broken);

  await call(page, 'harness_make_sound', '/song.wav', 2);
  const song = await call(page, 'harness_load_music', '/song.wav');
  await page.waitForFunction(() => Module.whiskAudio.streamed === 1);
  await call(page, 'harness_music_play', song, 1);
  await page.waitForFunction(() => Module.whiskAudio.musicSounding);
  await call(page, 'harness_free_music', song);
  assert.equal(await call(page, 'harness_music_playing'), 0);
  const urls = await page.evaluate(() => window.trackUrls);
  assert.equal(urls.made.length, 2);
  assert.deepEqual([...urls.revoked].sort(), [...urls.made].sort(), 'every track\'s URL is let go');
  const fetched = await page.evaluate((url) => fetch(url).then(() => 'read', () => 'gone'), urls.made[1]);
  assert.equal(fetched, 'gone');
  assert.deepEqual(page.errors, []);
  await page.close();
});

// ---- saved state

async function mounted(context) {
  const page = await harness(context);
  await call(page, 'harness_mount');
  await page.waitForFunction(() => Module.whiskStorage && Module.whiskStorage.ready);
  return page;
}

const settled = (page) => page.waitForFunction(() => !Module.whiskStorage.saving);

test('saved files outlive a reload, and so does a removal', async () => {
  const context = await browser.newContext();
  let page = await mounted(context);
  assert.equal((await storage(page)).loaded, 0);
  assert.equal(await call(page, 'harness_write', 'settings.plist', 'volume 0.5'), 1);
  assert.equal(await call(page, 'harness_mkdir', 'camera'), 1);
  assert.equal(await call(page, 'harness_write', 'camera/face.txt', 'a face'), 1);
  await settled(page);
  assert.equal((await storage(page)).failures, 0);
  await page.reload();
  await page.waitForFunction(() => window.harnessReady === true);
  await call(page, 'harness_mount');
  await page.waitForFunction(() => Module.whiskStorage.ready);
  assert.equal(await call(page, 'harness_read', 'settings.plist'), 'volume 0.5');
  assert.equal(await call(page, 'harness_read', 'camera/face.txt'), 'a face');
  assert.equal((await storage(page)).loaded, 2);
  assert.ok(page.lines.some((line) => line.startsWith('WebStorage: loaded 2 saved files')));

  assert.equal(await call(page, 'harness_remove', 'camera/face.txt'), 1);
  await settled(page);
  await page.close();
  page = await mounted(context);
  assert.equal(await call(page, 'harness_read', 'camera/face.txt'), '<missing>');
  assert.equal(await call(page, 'harness_read', 'settings.plist'), 'volume 0.5');
  await context.close();
});

test('saving to the album offers the picture as a download; a picture that is not there is not offered', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await mounted(context);
  assert.equal(await call(page, 'harness_write', 'share.png', 'the picture'), 1);
  const [download, offered] = await Promise.all([
    page.waitForEvent('download'),
    call(page, 'harness_save', '/data/share.png', 'frosting-fair-share.png'),
  ]);
  assert.equal(offered, 1);
  assert.equal(download.suggestedFilename(), 'frosting-fair-share.png');
  assert.equal(fs.readFileSync(await download.path(), 'utf8'), 'the picture');
  assert.equal(await call(page, 'harness_save', '/data/missing.png', 'frosting-fair-missing.png'), 0);
  assert.equal((await page.evaluate(() => Module.whiskPhotos.saved)), 1);
  await context.close();
});

// A reload at any moment of a write-back finds the whole old folder or the whole new one.
const big = (mark) => mark.repeat(200000);  // a photo-sized file, so a write-back takes a moment

async function savedTwice(context) {
  const page = await mounted(context);
  await call(page, 'harness_write', 'settings.plist', 'old');
  await call(page, 'harness_write', 'photo.png', big('o'));
  await settled(page);
  return page;
}

async function reopened(page) {
  await page.waitForFunction(() => window.harnessReady === true);
  await call(page, 'harness_mount');
  await page.waitForFunction(() => Module.whiskStorage.ready);
  return { settings: await call(page, 'harness_read', 'settings.plist'), photo: await call(page, 'harness_read', 'photo.png') };
}

test('a write-back cut off after its first file leaves every saved file as it was', async () => {
  const context = await browser.newContext();
  const page = await savedTwice(context);
  // The page going away aborts the transaction wherever it is: here, right after IndexedDB took one file.
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      IDBObjectStore.prototype.put = put;
      const request = put.apply(this, arguments);
      this.transaction.abort();
      return request;
    };
    Module.ccall('harness_write', 'number', ['string', 'string'], ['photo.png', 'n'.repeat(200000)]);
    Module.ccall('harness_write', 'number', ['string', 'string'], ['settings.plist', 'new']);
  });
  await settled(page);
  const stats = await storage(page);
  assert.equal(stats.failures, 1);
  assert.ok(page.lines.some((line) => line.startsWith('WebStorage: the saved state could not be written')));
  await page.reload();
  assert.deepEqual(await reopened(page), { settings: 'old', photo: big('o') });
  await context.close();
});

test('a reload in the middle of a save finds the old value or the new one, never neither or a part', async () => {
  for (const delay of [0, 1, 3, 8, 20]) {
    const context = await browser.newContext();
    const page = await savedTwice(context);
    const navigated = page.waitForEvent('framenavigated');
    await page.evaluate((delay) => {
      setTimeout(() => location.reload(), delay);
      Module.ccall('harness_write', 'number', ['string', 'string'], ['photo.png', 'n'.repeat(200000)]);
      Module.ccall('harness_write', 'number', ['string', 'string'], ['settings.plist', 'new']);
    }, delay);
    await navigated;
    const { settings, photo } = await reopened(page);
    assert.ok(settings === 'old' || settings === 'new', `reload after ${delay} ms: settings ${settings.slice(0, 20)}`);
    assert.equal(photo, big(settings === 'old' ? 'o' : 'n'), `reload after ${delay} ms: the photo goes with the settings`);
    await context.close();
  }
});
