// Tap on a class card of the week to the opened class sheet, beside the same change of the
// DOM made by the page alone, in Chromium against the real quorvel with a year of data and
// a student signed in.
// Runs under the bench target, which names the programs:
//   cmake --build --preset default --target week_tap_bench
import { openDevice, startBackend, startDevice } from '../tests/app_harness.mjs';
import { againstLimit, setGlass, summary, tapLatencies } from './tap_latency.mjs';

const taps = Number(process.env.QUORVEL_TAPS || 200);
const desktop = { width: 1200, height: 800 };

const backend = await startBackend();
const device = await startDevice(backend, { signedInAs: 'bench@example.com', yearOfData: true, now: '2025-03-10T11:00:00Z' });
const { browser, page } = await openDevice(device, desktop);
try {
  await page.click('nav [role="tab"][data-value="schedule"]');
  const card = 'button[aria-label*=" to "]';
  await page.waitForSelector(card);
  // The first card of the grid; between taps the sheet is closed and has left the page, so
  // no tap waits for the one before it to go. A tap counts as done once the sheet's own
  // texts, its title and its last button, are on the page, not at the first patch (the
  // card's pressed look or the sheet's empty frame).
  const sheetTexts = ['Edit class', 'Delete class'];
  for (const glass of [null, 'none']) {
    await setGlass(page, glass);
    const opening = [];
    const limit = [];
    for (let round = 0; round < taps; round += 1) {
      const tap = await tapLatencies(page, { buttons: [`.tab-page ${card}`], watched: 'body', taps: 1, shows: sheetTexts });
      opening.push(...tap.app);
      limit.push(...tap.limit);
      await page.click('button[aria-label="Close"]:visible');
      await page.waitForFunction((texts) => !texts.some((text) => document.body.textContent.includes(text)), sheetTexts);
      await page.waitForTimeout(400);
    }
    console.log(`class card tap${glass ? ' with glass of no blur' : ''} to painted open sheet over ${opening.length} taps: ${summary(opening)}`);
    console.log(`  the same DOM change painted by the page alone: ${summary(limit)}`);
    console.log(`  ${againstLimit(opening, limit)}`);
  }
} finally {
  await browser.stop();
  await device.dispose();
  await backend.stop();
}
