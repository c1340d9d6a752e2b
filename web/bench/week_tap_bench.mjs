// Tap on a class card of the week to the opened class sheet, in Chromium against the
// real quorvel with a year of data and a student signed in. Each round taps a card and
// then the sheet's close button; only the taps that open the sheet are reported.
// Runs under the bench target, which names the programs:
//   cmake --build --preset default --target week_tap_bench
import { openDevice, startBackend, startDevice } from '../tests/app_harness.mjs';
import { summary, tapLatencies } from './tap_latency.mjs';

const taps = Number(process.env.QUORVEL_TAPS || 200);
const desktop = { width: 1200, height: 800 };

const backend = await startBackend();
const device = await startDevice(backend, { signedInAs: 'bench@example.com', yearOfData: true, now: '2025-03-10T11:00:00Z' });
const { browser, page } = await openDevice(device, desktop);
try {
  await page.click('nav [role="tab"][data-value="schedule"]');
  const card = 'button[aria-label*=" to "]';
  await page.waitForSelector(card);
  // The first card of the grid and the close button of the sheet it opens.
  const samples = await tapLatencies(page, {
    buttons: [`.tab-page ${card}`, '[aria-label="Close"]'],
    watched: 'body',
    taps: taps * 2,
  });
  const opening = samples.filter((_, index) => index % 2 === 0);
  console.log(`class card tap to opened sheet over ${opening.length} taps: ${summary(opening)}`);
} finally {
  await browser.stop();
  await device.dispose();
  await backend.stop();
}
