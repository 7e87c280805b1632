// Compares a screenshot of the page with the headless host's pictures of the same screen, in a page of the
// test browser (its image decoder reads both PNGs). The host's pictures of one screen are shot a moment
// apart: a pixel that differs between them belongs to something that moves, and it is masked (with a
// margin, since the browser's moment is not exactly the host's). Everywhere else a pixel is "off" when
// one of its channels differs from the host's first picture by more than `tolerance` levels; the verdict
// is the share of off pixels among the unmasked ones. Writes the picture of what differed (off pixels red,
// masked ones blue, the rest dimmed) when asked.
'use strict';
const fs = require('node:fs');

const SETTINGS = {
  moving: 8,      // levels between the host's own pictures above which a pixel counts as moving
  margin: 6,      // pixels the moving mask grows by on every side
  tolerance: 16,  // levels a still pixel may differ by (software GL rounds and filters differently)
};

async function compareShots(page, shot, references, { diffPath, settings = SETTINGS } = {}) {
  const toData = (file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');
  const result = await page.evaluate(async ({ shot, references, settings, wantDiff }) => {
    const read = async (url) => {
      const bitmap = await createImageBitmap(await (await fetch(url)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      return { width: bitmap.width, height: bitmap.height, data: context.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const mine = await read(shot);
    const theirs = await Promise.all(references.map(read));
    const { width, height } = theirs[0];
    if (mine.width !== width || mine.height !== height) {
      return { error: `the page's picture is ${mine.width}x${mine.height}, the host's ${width}x${height}` };
    }
    const maxDifference = (a, b, at) => Math.max(Math.abs(a[at] - b[at]), Math.abs(a[at + 1] - b[at + 1]),
                                                 Math.abs(a[at + 2] - b[at + 2]));
    const moving = new Uint8Array(width * height);
    for (let i = 0; i < width * height; ++i) {
      for (let r = 1; r < theirs.length && !moving[i]; ++r) {
        if (maxDifference(theirs[0].data, theirs[r].data, i * 4) > settings.moving) moving[i] = 1;
      }
    }
    // Grow the mask: rows, then columns (a square margin).
    const grow = (source, step, count, length) => {
      const out = new Uint8Array(source.length);
      for (let line = 0; line < count; ++line) {
        const base = step === 1 ? line * length : line;
        let last = -Infinity;
        for (let k = 0; k < length; ++k) if (source[base + k * step]) last = k; else if (k - last <= settings.margin) out[base + k * step] = 1;
        last = Infinity;
        for (let k = length - 1; k >= 0; --k) if (source[base + k * step]) { last = k; out[base + k * step] = 1; } else if (last - k <= settings.margin) out[base + k * step] = 1;
      }
      return out;
    };
    const masked = grow(grow(moving, 1, height, width), width, width, height);
    let still = 0, off = 0, total = 0;
    const diff = wantDiff ? new ImageData(width, height) : null;
    for (let i = 0; i < width * height; ++i) {
      const at = i * 4;
      const bad = !masked[i] && maxDifference(mine.data, theirs[0].data, at) > settings.tolerance;
      if (!masked[i]) still++;
      if (bad) off++;
      total += maxDifference(mine.data, theirs[0].data, at);
      if (diff) {
        const dim = (theirs[0].data[at] + theirs[0].data[at + 1] + theirs[0].data[at + 2]) / 12;
        diff.data.set(bad ? [255, 0, 0, 255] : masked[i] ? [60, 60, 200, 255] : [dim, dim, dim, 255], at);
      }
    }
    let diffUrl = null;
    if (diff) {
      const canvas = new OffscreenCanvas(width, height);
      canvas.getContext('2d').putImageData(diff, 0, 0);
      const blob = await canvas.convertToBlob({ type: 'image/png' });
      const bytes = new Uint8Array(await blob.arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      diffUrl = btoa(text);
    }
    return { still: still / (width * height), off: still ? off / still : 1, meanDifference: total / (width * height), diffUrl };
  }, { shot: toData(shot), references: references.map(toData), settings, wantDiff: !!diffPath });
  if (result.error) throw new Error(result.error);
  if (diffPath && result.diffUrl) fs.writeFileSync(diffPath, Buffer.from(result.diffUrl, 'base64'));
  delete result.diffUrl;
  return result;
}

module.exports = { compareShots, SETTINGS };
