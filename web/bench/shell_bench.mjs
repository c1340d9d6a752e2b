// The app's own figures with a year of data in its home and a student signed in, each
// beside the browser's own limit in the same run: quorvel's start to the first complete
// page in Chromium (the shell's first screen shown) beside the same page served as static
// HTML and CSS, the page's renderer memory beside the static page's, the app's resident
// memory after that page, and tab switches from tap to patched page. The page notes the
// moment it has painted its first complete page; the driver's own wait for the same page,
// which adds its polling and round trips, is shown beside it. Starts of the app and of
// the static page take turns, each in a browser of its own, so both see the same load.
// Runs under the bench target, which names the programs:
//   cmake --build --preset default --target shell_bench
import { readFileSync } from 'node:fs';
import { startBackend, startDevice } from '../tests/app_harness.mjs';
import { startBrowser } from '../tests/fixture.mjs';
import { noteCompletePage } from './page_marks.mjs';
import { capturedDocument, pageFilesOf, pageRendererMegabytes, serveStaticPage } from './static_page.mjs';
import { summary, tapLatencies } from './tap_latency.mjs';

const starts = Number(process.env.QUORVEL_STARTS || 10);
const taps = Number(process.env.QUORVEL_TAPS || 200);
const desktop = { width: 1200, height: 800 };

// Complete once the Today screen's next-class card shows the class the pinned Monday is in.
const complete = () => document.body.textContent.includes('In class');
// What the page loads besides its document and scripts.
const styleAndFonts = ['style.css', 'fonts/sans.ttf', 'fonts/sans-bold.ttf', 'fonts/mono.ttf', 'fonts/icons.woff2'];

const wallClock = () => performance.timeOrigin + performance.now();
const median = (samples) => [...samples].sort((a, b) => a - b)[Math.floor(samples.length / 2)];
const ratio = (app, limit) => (median(app) / median(limit)).toFixed(2);
const megabytes = (samples) => `median ${median(samples).toFixed(1)} MB, max ${Math.max(...samples).toFixed(1)} MB`;

const residentMegabytes = (pid) => {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(status.match(/VmRSS:\s+(\d+) kB/)[1]) / 1024;
};

// The page's renderer once the page's garbage is collected, so that neither figure holds
// what a collection that happened to come later would have freed.
const heldByRenderer = async (page, browser) => {
  const session = await page.context().newCDPSession(page);
  await session.send('HeapProfiler.collectGarbage');
  await session.detach();
  return pageRendererMegabytes(browser);
};

// Opens `address` in a fresh tab and answers the wall-clock time its complete page was painted.
const paintedAt = async (page, address) => {
  await page.goto(address);
  await page.waitForFunction(complete, null, { polling: 'raf' });
  return (await page.waitForFunction(() => window.__completePageAt)).jsonValue();
};

const backend = await startBackend();
const device = await startDevice(backend, { signedInAs: 'bench@example.com', yearOfData: true, now: '2025-03-10T11:00:00Z' });
const browser = await startBrowser(desktop);
const staticBrowser = await startBrowser(desktop);
let staticPage = null;
try {
  const fromProcess = [];
  const fromNavigation = [];
  const seenByDriver = [];
  const staticStarts = [];
  const memory = [];
  const rendererMemory = [];
  const staticRendererMemory = [];
  const page = await browser.context.newPage();
  await page.addInitScript(`(${noteCompletePage})(${complete})`);
  const tab = await staticBrowser.context.newPage();
  await tab.addInitScript(`(${noteCompletePage})(${complete})`);
  for (let run = 0; run < starts; run += 1) {
    await device.stop();
    await page.goto('about:blank');
    const started = wallClock();
    const address = await device.start();
    const navigated = wallClock();
    await page.goto(address);
    await page.waitForFunction(complete, null, { polling: 'raf' });
    seenByDriver.push(wallClock() - started);
    const painted = await (await page.waitForFunction(() => window.__completePageAt)).jsonValue();
    fromProcess.push(painted - started);
    fromNavigation.push(painted - navigated);
    memory.push(residentMegabytes(device.pid()));
    rendererMemory.push(await heldByRenderer(page, browser));

    if (!staticPage) staticPage = await serveStaticPage({ '': { type: 'text/html; charset=utf-8', body: Buffer.from(await capturedDocument(page)) }, ...(await pageFilesOf(address, styleAndFonts)) });
    await tab.goto('about:blank');
    const staticAddress = staticPage.address();
    const staticNavigated = wallClock();
    staticStarts.push((await paintedAt(tab, staticAddress)) - staticNavigated);
    staticRendererMemory.push(await heldByRenderer(tab, staticBrowser));
  }
  console.log(`quorvel start to first complete page over ${starts} starts: ${summary(fromProcess)}`);
  console.log(`  the same page as the driver's wait saw it: ${summary(seenByDriver)}`);
  console.log(`  from the page's navigation, once the app served: ${summary(fromNavigation)}`);
  console.log(`  the same page as static HTML and CSS, navigation to painted: ${summary(staticStarts)}`);
  console.log(`  ratio of the medians to the static page: ${ratio(fromProcess, staticStarts)} from the app's start, ${ratio(fromNavigation, staticStarts)} from the navigation (goal 1.3)`);
  console.log(`resident memory after the first page: max ${Math.max(...memory).toFixed(1)} MB`);
  console.log(`the page's renderer after the first page, its garbage collected: ${megabytes(rendererMemory)}; the static page's: ${megabytes(staticRendererMemory)}; ratio of the medians ${ratio(rendererMemory, staticRendererMemory)} (goal 1.1)`);

  const samples = await tapLatencies(page, {
    buttons: ['nav [role="tab"][data-value="calendar"]', 'nav [role="tab"][data-value="today"]'],
    watched: '.tab-page',
    taps,
  });
  console.log(`tab switch, tap to patched page over ${samples.length} taps: ${summary(samples)}`);
} finally {
  await staticPage?.stop();
  await staticBrowser.stop();
  await browser.stop();
  await device.dispose();
  await backend.stop();
}
