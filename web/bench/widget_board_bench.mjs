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
const placements = ['Add Now Small', 'Add Now Medium', 'Add Day Small', 'Add Day Medium', 'Add Day Large', 'Add Week Small',
  'Add Week Large', 'Add Agenda Medium', 'Add Month Large', 'Add Exams Small'];

const wallClock = () => performance.timeOrigin + performance.now();

const boardComplete = () => document.querySelectorAll('[aria-label$=" widget"]').length === 10;
const appComplete = () => document.body.textContent.includes('In class');

// In the board page: the wall-clock time at which the last of the placed widgets showed `text`.
function watchAllShow(text) {
  window.__allShowAt = undefined;
  const check = () => {
    const widgets = [...document.querySelectorAll('[aria-label$=" widget"]')];
    if (widgets.length && widgets.every((widget) => widget.textContent.includes(text))) {
      window.__allShowAt = performance.timeOrigin + performance.now();
      return true;
    }
    return false;
  };
  if (check()) return;
  const watch = new MutationObserver(() => { if (check()) watch.disconnect(); });
  watch.observe(document.body, { childList: true, subtree: true, characterData: true });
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
  const classesToday = async () => Number((await board.getByLabel('Now widget', { exact: true }).first().textContent()).match(/(\d+) class/)[1]);
  const afterSave = [];
  const afterRequest = [];
  // The reload requests of the app, by the wall-clock time of each change of their counter file.
  let lastRequestAt = 0;
  const requests = watch(join(device.home, 'widgetkit'), (event, name) => {
    if (name === 'reload-requests') lastRequestAt = wallClock();
  });
  for (let save = 0; save < saves; save += 1) {
    const next = (await classesToday()) + 1;
    await board.evaluate(watchAllShow, `${next} class`);
    // A new class is on today's weekday, so every widget's count of today's classes grows by one.
    await app.getByRole('button', { name: 'New class', exact: true }).or(app.getByText('Add a class')).first().click();
    await app.locator('[aria-label="Subject"] input, input[aria-label="Subject"]').first().fill(`Bench ${save}`);
    const saved = await app.evaluate(() => performance.timeOrigin + performance.now());
    await app.getByRole('button', { name: 'Save', exact: true }).click();
    const patched = await board.waitForFunction(() => window.__allShowAt, null, { timeout: 30_000 });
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
