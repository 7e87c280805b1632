// The browser build's figures for docs/performance.md ("In the browser"): the download (raw, gzip -9 and
// brotli at its highest quality, with node's own zlib), the time from the start of the page's load to the
// home screen in headless Chromium (the median of several fresh loads), and the frame times on the
// ingredients screen — the heaviest of the road — in the browser next to the headless desktop host's,
// in the same run.
//   node bench/web/page_bench.js [LOADS]     (after bash tools/web/build.sh; needs tests/web's npm ci)
// Browser frames are timed around each call of the page's main loop (emscripten's pre/postMainLoop
// hooks): the game's update and its drawing into WebGL (SwiftShader, software) on the main thread; the
// browser's compositing afterwards is not in them. The interval between animation frames is what the
// player sees. The headless host's --frame-times rows are its frame loop without drawing (it draws only
// for screenshots).
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');

const ROOT = path.resolve(__dirname, '../..');
const WEB = path.join(ROOT, 'tests/web');
const { serve } = require(path.join(WEB, 'lib/server'));
const { launch, openPage } = require(path.join(WEB, 'lib/browser'));
const { untilScene, tapUntilScene } = require(path.join(WEB, 'lib/play'));
const SITE = path.join(ROOT, 'build-web/site');
const LOADS = Number(process.argv[2] || 5);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : NaN;
};
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
};
const kib = (bytes) => (bytes / 1024).toFixed(0) + ' KiB';
const ms = (value) => value.toFixed(1) + ' ms';

function sizes() {
  const rows = [];
  const total = { raw: 0, gzip: 0, brotli: 0 };
  for (const name of fs.readdirSync(SITE).sort()) {
    const bytes = fs.readFileSync(path.join(SITE, name));
    const gzip = zlib.gzipSync(bytes, { level: 9 }).length;
    const brotli = zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
    }).length;
    rows.push(`| ${name} | ${kib(bytes.length)} | ${kib(gzip)} | ${kib(brotli)} |`);
    total.raw += bytes.length;
    total.gzip += gzip;
    total.brotli += brotli;
  }
  rows.push(`| **all** | **${kib(total.raw)}** | **${kib(total.gzip)}** | **${kib(total.brotli)}** |`);
  return rows;
}

async function loads(browser, server) {
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.newContext({ viewport: { width: 640, height: 960 } });
    const page = await openPage(browser, { context });
    // The home screen is the running screen (no transition): looked at every 10 ms from the page itself.
    await page.addInitScript(() => {
      const look = setInterval(() => {
        if (typeof Module !== 'undefined' && Module.whiskScene && Module.whiskScene() === 'HomeLayer') {
          window.homeAt = performance.now();
          clearInterval(look);
        }
      }, 10);
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.homeAt, null, { timeout: 60000 });
    times.push(await page.evaluate(() => window.homeAt));
    await context.close();
  }
  return times;
}

async function browserFrames(browser, server) {
  const context = await browser.newContext({ viewport: { width: 640, height: 960 } });
  const page = await openPage(browser, { context });
  await page.goto(server.url);
  await untilScene(page, 'HomeLayer', 60000);
  await page.waitForTimeout(3000);
  await tapUntilScene(page, 'btn_play', 'ChoosePeople');
  await page.waitForTimeout(2500);
  await tapUntilScene(page, 'btn_next', 'SelectPage');
  await page.waitForTimeout(2600);
  await tapUntilScene(page, 'Layer1', 'ChooseLayer');
  await page.waitForTimeout(2700);
  await page.evaluate(() => {
    window.frameLog = [];
    let began = 0;
    Module.preMainLoop = () => { began = performance.now(); };
    Module.postMainLoop = () => {
      const now = performance.now();
      window.frameLog.push([began, now - began, Module.whiskScene()]);
    };
  });
  await tapUntilScene(page, 'Vanilla', 'AddIngredients');
  await page.waitForTimeout(6000);
  const log = await page.evaluate(() => window.frameLog);
  await context.close();
  const arrived = log.findIndex((row) => row[2] === 'AddIngredients');
  const building = Math.max(...log.slice(Math.max(0, arrived - 60), arrived + 5).map((row) => row[1]));
  // Steady play on the screen: from one second after it arrived.
  const start = log.findIndex((row) => row[2] === 'AddIngredients' && row[0] > log[arrived][0] + 1000);
  const steady = log.slice(start);
  const work = steady.map((row) => row[1]);
  const intervals = steady.slice(1).map((row, i) => row[0] - steady[i][0]);
  return { building, work, intervals };
}

function desktopFrames() {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'page-bench-'));
  const script = path.join(out, 'road.script');
  // The same road, ending with six seconds on the ingredients screen.
  fs.writeFileSync(script, fs.readFileSync(path.join(WEB, 'road.script'), 'utf8')
    .split('\n').filter((line) => !line.startsWith('shot ')).join('\n') + '\nwait 6\n');
  execFileSync(path.join(ROOT, 'build/frosting-fair'), ['--headless', '--size', '640x960', '--script', script,
    '--data', path.join(out, 'data'), '--frame-times', path.join(out, 'frames.tsv')],
  { stdio: 'ignore', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
  const rows = fs.readFileSync(path.join(out, 'frames.tsv'), 'utf8').trim().split('\n').slice(1)
    .map((line) => line.split('\t')).map(([frame, cpu, wall, screen]) => ({ frame: +frame, cpu: +cpu, wall: +wall, screen }));
  fs.rmSync(out, { recursive: true, force: true });
  const arrived = rows.findIndex((row) => row.screen === 'AddIngredients');
  const building = Math.max(...rows.slice(Math.max(0, arrived - 60), arrived + 5).map((row) => row.wall));
  const steady = rows.slice(arrived + 60).filter((row) => row.screen === 'AddIngredients').map((row) => row.wall);
  return { building, work: steady };
}

(async () => {
  console.log(`machine: ${os.cpus().length} cores, ${os.cpus()[0].model}, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  console.log(`date: ${new Date().toISOString()}\n`);
  console.log('| file | raw | gzip -9 | brotli 11 |\n|---|---|---|---|\n' + sizes().join('\n') + '\n');
  const server = await serve(SITE);
  const browser = await launch();
  try {
    const home = await loads(browser, server);
    console.log(`page load to the home screen, ${LOADS} fresh loads: median ${ms(median(home))} ` +
                `(${home.map((t) => t.toFixed(0)).join(', ')} ms)`);
    const page = await browserFrames(browser, server);
    const desk = desktopFrames();
    console.log('\n| ingredients screen | browser | headless desktop host |\n|---|---|---|');
    console.log(`| the frame that builds it | ${ms(page.building)} | ${ms(desk.building)} |`);
    console.log(`| steady frames: median work | ${ms(median(page.work))} | ${ms(median(desk.work))} |`);
    console.log(`| steady frames: 95th percentile | ${ms(percentile(page.work, 0.95))} | ${ms(percentile(desk.work, 0.95))} |`);
    console.log(`| animation frame interval: median (95th) | ${ms(median(page.intervals))} (${ms(percentile(page.intervals, 0.95))}) | — |`);
  } finally {
    await browser.close();
    await server.close();
  }
})();
