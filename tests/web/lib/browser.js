// Headless Chromium for the browser tests: Debian's chromium (WHISK_CHROMIUM, else the one on PATH) through
// playwright-core, which downloads no browser of its own. WebGL comes from SwiftShader (software), since
// the machines that run the tests have no GPU; the background services that would try the network are off.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');

const ARGS = [
  '--use-gl=angle',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
  '--disable-features=Translate,MediaRouter,OptimizationHints',
  // A fake camera: getUserMedia answers with Chromium's generated test picture, without asking.
  '--use-fake-device-for-media-stream',
  '--use-fake-ui-for-media-stream',
];

function findChromium() {
  if (process.env.WHISK_CHROMIUM) return process.env.WHISK_CHROMIUM;
  // Debian's /usr/bin/chromium is a wrapper script around this binary; the binary takes the flags as given.
  for (const candidate of ['/usr/lib/chromium/chromium']) {
    if (fs.existsSync(candidate)) return candidate;
  }
  for (const folder of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium found: install Debian\'s chromium or set WHISK_CHROMIUM');
}

// `gestureForSound`: keep Chromium's own autoplay rule (a page sounds only after a touch), which
// playwright-core switches off by default.
async function launch(extraArgs = [], { gestureForSound = false } = {}) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [...ARGS, ...(gestureForSound ? ['--autoplay-policy=document-user-activation-required'] : []), ...extraArgs],
    ignoreDefaultArgs: gestureForSound ? ['--autoplay-policy=no-user-gesture-required'] : [],
  });
}

// A page that remembers every console line (the game's log goes there) and fails the test on a page error.
async function openPage(browser, { width = 640, height = 960, context } = {}) {
  const owner = context || (await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 }));
  const page = await owner.newPage();
  page.lines = [];
  page.errors = [];
  page.on('console', (message) => page.lines.push(message.text()));
  page.on('pageerror', (error) => page.errors.push(String(error)));
  return page;
}

module.exports = { launch, openPage, findChromium };
