// The app's own figures with a year of data in its home and a student signed in:
// quorvel's start to the first complete page in Chromium (the shell's first screen
// shown), its resident memory after that page, and tab switches from tap to patched
// page beside the same change of the DOM made by the page alone. The page notes the moment
// it has painted its first complete page; the driver's own wait for the same page, which
// adds its polling and round trips, is shown beside it.
// Runs under the bench target, which names the programs:
//   cmake --build --preset default --target shell_bench
import { readFileSync } from 'node:fs';
import { openDevice, startBackend, startDevice } from '../tests/app_harness.mjs';
import { startBrowser } from '../tests/fixture.mjs';
import { noteCompletePage } from './page_marks.mjs';
import { againstLimit, setGlass, summary, tapLatencies } from './tap_latency.mjs';

const starts = Number(process.env.QUORVEL_STARTS || 10);
const taps = Number(process.env.QUORVEL_TAPS || 200);
const desktop = { width: 1200, height: 800 };

// Complete once the Today screen's next-class card shows the class the pinned Monday is in.
const complete = () => document.body.textContent.includes('In class');


const wallClock = () => performance.timeOrigin + performance.now();

const residentMegabytes = (pid) => {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(status.match(/VmRSS:\s+(\d+) kB/)[1]) / 1024;
};

const backend = await startBackend();
const device = await startDevice(backend, { signedInAs: 'bench@example.com', yearOfData: true, now: '2025-03-10T11:00:00Z' });
const browser = await startBrowser(desktop);
try {
  const startTimes = [];
  const seenByDriver = [];
  const memory = [];
  const page = await browser.context.newPage();
  await page.addInitScript(`(${noteCompletePage})(${complete})`);
  for (let run = 0; run < starts; run += 1) {
    await device.stop();
    await page.goto('about:blank');
    const started = wallClock();
    const address = await device.start();
    await page.goto(address);
    await page.waitForFunction(complete, null, { polling: 'raf' });
    seenByDriver.push(wallClock() - started);
    const painted = await page.waitForFunction(() => window.__completePageAt);
    startTimes.push((await painted.jsonValue()) - started);
    memory.push(residentMegabytes(device.pid()));
  }
  console.log(`quorvel start to first complete page over ${starts} starts: ${summary(startTimes)}`);
  console.log(`  the same page as the driver's wait saw it: ${summary(seenByDriver)}`);
  console.log(`resident memory after the first page: max ${Math.max(...memory).toFixed(1)} MB`);

  for (const glass of [null, 'none']) {
    await setGlass(page, glass);
    const { app, limit } = await tapLatencies(page, {
      buttons: ['nav [role="tab"][data-value="calendar"]', 'nav [role="tab"][data-value="today"]'],
      watched: '.tab-page',
      taps,
    });
    console.log(`tab switch${glass ? ' with glass of no blur' : ''}, tap to painted page over ${app.length} taps: ${summary(app)}`);
    console.log(`  the same DOM change painted by the page alone: ${summary(limit)}`);
    console.log(`  ${againstLimit(app, limit)}`);
  }
} finally {
  await browser.stop();
  await device.dispose();
  await backend.stop();
}
