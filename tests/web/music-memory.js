// The page's memory while the home screen's music plays, for docs/performance.md ("In the browser"): each
// site given (a folder like build-web/site) is loaded in headless Chromium in turn, LOADS times, and once the
// home screen has run its music for a while the resident size (VmRSS) and the proportional size (Pss, from
// smaps_rollup) of the page's renderer process are read from /proc. Two builds side by side show what
// streaming the music instead of decoding it whole saves.
//   node tests/web/music-memory.js SITE [SITE...] [--loads N]     (after tests/web's npm ci)
// Not a test: a measurement, printed as a table row per site.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { serve } = require('./lib/server');
const { launch, openPage } = require('./lib/browser');
const { untilScene } = require('./lib/play');

const args = process.argv.slice(2);
const loadsAt = args.indexOf('--loads');
const LOADS = loadsAt >= 0 ? Number(args.splice(loadsAt, 2)[1]) : 3;
const SITES = args.length ? args : [path.resolve(__dirname, '../../build-web/site')];
const PLAYING = 8000;  // ms of the home screen's music before reading

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) / 2)];

// One /proc/PID/status or smaps_rollup field, in KiB.
function field(file, name) {
  const match = fs.readFileSync(file, 'utf8').match(new RegExp('^' + name + ':\\s+(\\d+) kB', 'm'));
  return match ? Number(match[1]) : NaN;
}

// The renderer processes of the browser (one page open: its own, and perhaps a spare one the browser keeps).
async function renderers(browser) {
  const session = await browser.newBrowserCDPSession();
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  return processInfo.filter((info) => info.type === 'renderer').map((info) => info.id);
}

async function measure(site) {
  const server = await serve(site);
  const rows = [];
  try {
    for (let i = 0; i < LOADS; ++i) {
      const browser = await launch();  // sound allowed without a touch: the music starts with the page
      try {
        const page = await openPage(browser);
        await page.goto(server.url);
        await untilScene(page, 'HomeLayer', 60000);
        await page.waitForFunction(() => Module.whiskAudio.musicPlaying, null, { timeout: 10000 });
        await page.waitForTimeout(PLAYING);
        const stats = await page.evaluate(() => ({ ...Module.whiskAudio }));
        // The page's renderer is the one with the most memory (a spare one holds only a few MB).
        const sizes = (await renderers(browser)).map((pid) => ({
          rss: field(`/proc/${pid}/status`, 'VmRSS'), pss: field(`/proc/${pid}/smaps_rollup`, 'Pss'),
        })).sort((a, b) => b.rss - a.rss);
        rows.push({ ...sizes[0], stats });
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.close();
  }
  return rows;
}

(async () => {
  const load = os.loadavg().map((value) => value.toFixed(1)).join(' ');
  console.log(`${new Date().toISOString()}, load ${load}, ${LOADS} loads a site, ${PLAYING / 1000} s of music`);
  console.log('| site | renderer VmRSS (median, all) | renderer Pss (median) | music |');
  console.log('|---|---|---|---|');
  for (const site of SITES) {
    const rows = await measure(site);
    const mib = (kib) => (kib / 1024).toFixed(1);
    const music = rows[0].stats.streamed !== undefined ? `streamed (${rows[0].stats.streamed} track)` : 'decoded whole';
    console.log(`| ${site} | ${mib(median(rows.map((row) => row.rss)))} MiB (${rows.map((row) => mib(row.rss)).join(', ')}) ` +
                `| ${mib(median(rows.map((row) => row.pss)))} MiB | ${music} |`);
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
