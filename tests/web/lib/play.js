// Playing the game's page as a player does, for the browser tests and the page's benchmark: the screen the
// game runs (Module.whiskScene, "" during a transition) and taps with real pointer events at a node's
// centre on the page (Module.whiskNodePoint: the point the headless automation taps).
'use strict';

const scene = (page) => page.evaluate(() => (typeof Module !== 'undefined' && Module.whiskScene ? Module.whiskScene() : ''));

async function untilScene(page, name, timeout = 15000) {
  await page.waitForFunction((name) => typeof Module !== 'undefined' && Module.whiskScene && Module.whiskScene() === name,
                             name, { timeout, polling: 50 });
}

// A tap: press, a frame or two, release.
async function tap(page, name) {
  const point = await page.evaluate((name) => Module.whiskNodePoint(name), name);
  if (!point) throw new Error(`no visible node named ${name} on ${await scene(page)}`);
  await page.mouse.move(point.x, point.y);
  await page.mouse.down();
  await page.waitForTimeout(40);
  await page.mouse.up();
}

// Taps until the next screen comes, as a player taps again when a card has not answered yet (a screen
// answers only once its greeting is over, and a loaded machine draws fewer frames a second).
async function tapUntilScene(page, name, next, tries = 12) {
  for (let i = 0; i < tries; ++i) {
    // Only while the node shows (not during the transition the last tap started, nor once it went).
    if (i === 0 || await page.evaluate((name) => Module.whiskScene() !== '' && Module.whiskNodePoint(name), name)) {
      await tap(page, name);
    }
    try {
      await untilScene(page, next, 1000);
      return;
    } catch (error) {
      if (!/Timeout/.test(String(error))) throw error;
    }
  }
  throw new Error(`${next} never came after tapping ${name}`);
}

module.exports = { scene, untilScene, tap, tapUntilScene };
