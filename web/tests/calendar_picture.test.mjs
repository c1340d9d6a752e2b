// An event read from a poster in headless Chromium against the real quorvel, backend and
// reader: a student drops a poster on the event picture sheet, watches it being read,
// adds the event found and saves it, and it is in the calendar's agenda and in the
// backend; a picture without text ends on the failure page.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { blankPicture, dropPicture } from './picture_drops.mjs';
import { drawPoster, eventReadings, keepShownTexts, posterNow as now, readingTimeout, shows, storedEventIs, wasShown } from './poster_events.mjs';

const desktop = { width: 1200, height: 800 };
const byLabel = (label) => `[aria-label="${label}"]`;
const absent = (page, text) => page.waitForFunction((expected) => !shownText().includes(expected), text);
// Presses a button of the sheet; the side panel's drawing over it takes no part in the test.
const press = (page, name) => page.getByRole('button', { name, exact: true }).last().dispatchEvent('click');

describe('an event from a picture', () => {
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
    device = await startDevice(backend, { signedInAs: 'iris@example.com', yearOfData: true, now });
    opened = await openDevice(device, desktop);
    await opened.page.click('nav [role="tab"][data-value="calendar"]');
    await opened.page.locator('.tab-page *:not(:has(*))', { hasText: /^March 2027$/ }).first().waitFor();
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  test('a dropped poster is read in steps, its event fills the event sheet, and saving puts it in the calendar', async () => {
    const { page } = opened;
    await keepShownTexts(page);
    await page.locator(byLabel('New event from a picture')).first().dispatchEvent('click');
    await shows(page, 'Choose a picture of an invitation, a poster or a message. We will read the event and fill in the form for you.');
    await dropPicture(page, device, 'Drop a picture here', poster);
    await shows(page, 'Event found', readingTimeout);
    for (const step of ['Sending your picture', 'Reading the picture']) {
      assert.ok(await wasShown(page, step), step);
    }
    await shows(page, truth.title);
    await shows(page, `${truth.start} \u2013 ${truth.end}`);
    await shows(page, 'Friday, March 12');
    await shows(page, truth.place);

    await press(page, 'Add to calendar');
    await shows(page, 'Filled in from your picture. Check it before saving.');
    await page.waitForFunction((title) => [...document.querySelectorAll('input')].some((field) => field.value === title), truth.title);
    await press(page, 'Save');
    await absent(page, 'Filled in from your picture. Check it before saving.');

    await page.locator(byLabel('Friday, March 12')).first().dispatchEvent('click');
    await page.locator('.tab-page button', { hasText: truth.title }).first().waitFor();
    // Saved like any event the student saves: the backend holds it too.
    await storedEventIs(backend, truth);
    assert.equal(eventReadings(backend), '1', 'the poster was read once');
  });

  test('a picture without text ends on the failure page, and "Try again" goes back to the drop zone', async () => {
    const { page } = opened;
    await page.locator(byLabel('New event from a picture')).first().dispatchEvent('click');
    await shows(page, 'Drop a picture here');
    await dropPicture(page, device, 'Drop a picture here', await blankPicture(page));
    // Nothing readable in it: the reader finds no event there.
    await shows(page, 'We could not find an event in this picture. Try another one, or fill it in yourself.', readingTimeout);
    await press(page, 'Try again');
    await shows(page, 'Drop a picture here');
    await press(page, 'Cancel');
    await absent(page, 'Drop a picture here');
  });
});
