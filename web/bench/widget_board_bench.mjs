// The widget board's figures, on one home with a year of data beside the app:
// - from a class saved in the app (the tap on Save) to every one of 10 placed widgets
//   patched in the board page; the app's save asks for the reload 0.4 s after it, so the
//   goal is under 150 ms beyond that debounce;
//   beside it, from the app's last reload request (the counter file's change) to the same
//   patch, which leaves out the app's own saves and debounce;
// - quorvel-widgets' start to its first complete page (the 10 widgets drawn), beside
//   quorvel's own start to its first complete page on the same home.
// Runs under the bench target, which names the programs:
//   cmake --build --preset default --target widget_board_bench
import { watch } from 'node:fs';
import { join } from 'node:path';
import { openDevice, startBackend, startDevice, startWidgets } from '../tests/app_harness.mjs';
import { startBrowser } from '../tests/fixture.mjs';
import { noteCompletePage } from './page_marks.mjs';
import { summary } from './tap_latency.mjs';

const saves = Number(process.env.QUORVEL_SAVES || 10);
const starts = Number(process.env.QUORVEL_STARTS || 5);
const desktop = { width: 1280, height: 900 };
const debounce = 400;
const now = '2025-03-10T11:00:00Z';
// The kinds that each draw something of a class added today: the Now widgets its next
// class, the Day, Week, Month and dial widgets its row, tile or arc.
const placements = ['Add Now Small', 'Add Now Medium', 'Add Day Small', 'Add Day Medium', 'Add Day Large', 'Add Week Small',
  'Add Week Medium', 'Add Week Large', 'Add Month Large', 'Add Day dial Large'];

const wallClock = () => performance.timeOrigin + performance.now();

const boardComplete = () => document.querySelectorAll('[aria-label$=" widget"]').length === 10;
const appComplete = () => document.body.textContent.includes('In class');

// In the board page: the wall-clock time at which the last of the placed widgets was drawn
// anew, the texts that count in the page between renders left out.
function watchAllPatched() {
  const drawing = (widget) => {
    const copy = widget.cloneNode(true);
    for (const live of copy.querySelectorAll('[data-fx]')) live.textContent = '';
    return copy.innerHTML;
  };
  const placed = () => [...document.querySelectorAll('[aria-label$=" widget"]')];
  const before = placed().map(drawing);
  window.__allPatchedAt = undefined;
  const watch = new MutationObserver(() => {
    const widgets = placed();
    if (widgets.length !== before.length || widgets.some((widget, index) => drawing(widget) === before[index])) return;
    window.__allPatchedAt = performance.timeOrigin + performance.now();
    watch.disconnect();
  });
  watch.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
}

async function firstCompletePage(page, address, started) {
  await page.goto(address);
  const painted = await page.waitForFunction(() => window.__completePageAt, null, { timeout: 60_000 });
  return (await painted.jsonValue()) - started;
}

const backend = await startBackend();
const device = await startDevice(backend, { signedInAs: 'bench@example.com', yearOfData: true, now });
let widgets = await startWidgets(device, { now });
const browser = await startBrowser(desktop);
try {
  const board = await browser.context.newPage();
  await board.goto(widgets.address);
  for (const label of placements) await board.getByLabel(label, { exact: true }).click();
  await board.waitForFunction(boardComplete);

  const { page: app } = await openDevice(device, desktop);
  await app.click('nav [role="tab"][data-value="schedule"]');
  const afterSave = [];
  const afterRequest = [];
  // The reload requests of the app, by the wall-clock time of each change of their counter file.
  let lastRequestAt = 0;
  const requests = watch(join(device.home, 'widgetkit'), (event, name) => {
    if (name === 'reload-requests') lastRequestAt = wallClock();
  });
  for (let save = 0; save < saves; save += 1) {
    // A new class today, after the one in progress and before every class added earlier, so
    // it is the next class of the Now widgets as well as a new row, tile and arc of the others.
    await app.getByRole('button', { name: 'New class', exact: true }).or(app.getByText('Add a class')).first().click();
    await app.locator('[aria-label="Subject"] input, input[aria-label="Subject"]').first().fill(`Bench ${save}`);
    const start = 12 * 60 + 40 - 5 * save;
    for (const [field, minute] of [['Start', start], ['End', start + 15]]) {
      const boxes = app.locator(`.row:has(> .h > span.t:text-is("${field}")) input.tf`);
      await boxes.nth(0).fill(String(Math.floor(minute / 60)).padStart(2, '0'));
      await boxes.nth(1).fill(String(minute % 60).padStart(2, '0'));
      await app.keyboard.press('Tab');
    }
    await board.evaluate(watchAllPatched);
    // The save is the tap's click in the app page, not the driver's call, which first waits
    // for the sheet's button to stand still.
    await app.evaluate(() => {
      window.__tapAt = undefined;
      addEventListener('click', (event) => { window.__tapAt = performance.timeOrigin + event.timeStamp; }, { capture: true, once: true });
    });
    await app.getByRole('button', { name: 'Save', exact: true }).click();
    const saved = await (await app.waitForFunction(() => window.__tapAt)).jsonValue();
    const patched = await board.waitForFunction(() => window.__allPatchedAt, null, { timeout: 30_000 });
    const patchedAt = await patched.jsonValue();
    afterSave.push(patchedAt - saved - debounce);
    afterRequest.push(patchedAt - lastRequestAt);
  }
  requests.close();
  console.log(`save in the app to 10 widgets patched, beyond the ${debounce} ms debounce, over ${saves} saves: ${summary(afterSave)}`);
  console.log(`  the app's last reload request to the same patch: ${summary(afterRequest)}`);

  const boardStarts = [];
  const appStarts = [];
  const page = await browser.context.newPage();
  await page.addInitScript(`(${noteCompletePage})(${boardComplete})`);
  for (let run = 0; run < starts; run += 1) {
    await widgets.stop();
    await page.goto('about:blank');
    const started = wallClock();
    widgets = await startWidgets(device, { now });
    boardStarts.push(await firstCompletePage(page, widgets.address, started));
  }
  const appPage = await browser.context.newPage();
  await appPage.addInitScript(`(${noteCompletePage})(${appComplete})`);
  for (let run = 0; run < starts; run += 1) {
    await device.stop();
    await appPage.goto('about:blank');
    const started = wallClock();
    const address = await device.start();
    appStarts.push(await firstCompletePage(appPage, address, started));
  }
  console.log(`quorvel-widgets start to its first complete page (10 widgets) over ${starts} starts: ${summary(boardStarts)}`);
  console.log(`  quorvel's start to its first complete page on the same home: ${summary(appStarts)}`);
} finally {
  await browser.stop();
  await widgets.stop();
  await device.dispose();
  await backend.stop();
}
