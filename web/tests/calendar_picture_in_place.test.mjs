// An event read from a poster in place on the calendar tab, in headless Chromium against
// the real quorvel, backend and reader: the "Event from a photo" shortcut leaves its route
// for the app, which opens the calendar and the photo library when its window comes back;
// the chosen poster is read under the loader over the calendar, its event opens filled in
// the event sheet, and once saved it is in the agenda and in the backend. The day's limit
// of readings, reached, ends a reading in its words, in place and on the event picture
// sheet alike.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { choosePicture, dropPicture } from './picture_drops.mjs';
import { drawPoster, eventReadings, keepShownTexts, posterNow as now, readingTimeout, shows, storedEventIs, wasShown } from './poster_events.mjs';

const desktop = { width: 1200, height: 800 };
const student = 'juno@example.com';
const byLabel = (label) => `[aria-label="${label}"]`;
const absent = (page, text) => page.waitForFunction((expected) => !shownText().includes(expected), text);
const press = (page, name) => page.getByRole('button', { name, exact: true }).last().dispatchEvent('click');
const fieldHolds = (page, value) => page.waitForFunction(
  (wanted) => [...document.querySelectorAll('input')].some((field) => field.value === wanted), value);

// The shortcut leaves its route, and the window goes to the background and comes back,
// as when the student runs the shortcut from elsewhere, until the app has taken the route
// and opened the file dialog of its photo library, which this answers with the dialog. A
// page whose two visibility reports reach the app in one frame shows it no change; the
// route, written again, waits for the next round.
async function runScanEventShortcut(page, device) {
  let dialog = null;
  const opened = (chooser) => { dialog = chooser; };
  page.on('filechooser', opened);
  try {
    for (let round = 0; !dialog; round += 1) {
      assert.ok(round < 20, 'the photo library did not open');
      execFileSync(process.env.QUORVEL_WRITE_ROUTE_PROGRAM, ['--now', now, 'do/scan-event'],
        { env: { ...process.env, QUORVEL_HOME: device.home } });
      for (const state of ['hidden', 'visible']) {
        await page.evaluate((shown) => {
          Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => shown });
          document.dispatchEvent(new Event('visibilitychange'));
        }, state);
        await page.waitForTimeout(300);
      }
      for (let wait = 0; !dialog && wait < 50; wait += 1) await page.waitForTimeout(100);
    }
  } finally {
    page.off('filechooser', opened);
  }
  return dialog;
}

describe('an event from a picture, read in place', () => {
  let backend;
  let device;
  let opened;
  let folder;
  let poster;
  let truth;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'quorvel-e2e-poster-'));
    ({ poster, truth } = drawPoster(folder));
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: student, yearOfData: true, now });
    opened = await openDevice(device, desktop);
    // The shortcut opens the calendar itself: the app starts on Today.
    await opened.page.locator('nav [role="tab"][data-value="today"][aria-selected="true"]').waitFor();
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  test('a poster chosen after the shortcut is read under the loader, its event opens filled in, and saved it is in the agenda and the backend', async () => {
    const { page } = opened;
    await keepShownTexts(page);
    const dialog = await runScanEventShortcut(page, device);
    await page.locator('nav [role="tab"][data-value="calendar"][aria-selected="true"]').waitFor();
    await choosePicture(dialog, device, poster);
    await shows(page, 'Filled in from your picture. Check it before saving.', readingTimeout);
    // The loader's steps, and the event it found, went by over the calendar.
    for (const step of ['Sending your picture', 'Reading the picture', 'Event found']) {
      assert.ok(await wasShown(page, step), step);
    }
    await fieldHolds(page, truth.title);
    await fieldHolds(page, truth.place);
    await press(page, 'Save');
    await absent(page, 'Filled in from your picture. Check it before saving.');

    await page.locator(byLabel('Friday, March 12')).first().dispatchEvent('click');
    await page.locator('.tab-page button', { hasText: truth.title }).first().waitFor();
    await storedEventIs(backend, truth);
    assert.equal(eventReadings(backend), '1', 'the poster was read once');
  });

  test("the day's limit reached, a reading ends in its words: a toast in place, the failure page on the sheet", async () => {
    const { page } = opened;
    // The service's limit of event readings, all spent today.
    backend.sql(`insert into public.scan_usage (user_id, kind, day, used)
      select id, 'event', (now() at time zone 'utc')::date, 15 from auth.users where email = :'email'
      on conflict (user_id, kind, day) do update set used = excluded.used`, { email: student });
    const limitText = "You have reached today's limit of 15 pictures. Try again tomorrow.";

    await choosePicture(await runScanEventShortcut(page, device), device, poster);
    await shows(page, limitText);
    await absent(page, limitText);

    await page.locator(byLabel('New event from a picture')).first().dispatchEvent('click');
    await shows(page, 'Drop a picture here');
    await dropPicture(page, device, 'Drop a picture here', poster);
    await shows(page, limitText);
    await press(page, 'Cancel');
    await absent(page, 'Drop a picture here');
    assert.deepEqual(backend.sql(`select used from public.scan_usage where kind = 'event'`), [['15']], 'no reading was counted');
  });
});
