// The timetable scan in headless Chromium against the real quorvel, backend and reader:
// a student drops a picture of a timetable on the scan sheet, watches it being read,
// checks the classes found and adds them to the week.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { brokenWords } from './layout_faults.mjs';
import { eventually, settled } from './page_waits.mjs';
import { blankPicture, drop, dropPicture } from './picture_drops.mjs';

const desktop = { width: 1200, height: 800 };
const now = '2025-03-10T11:00:00Z';

// The reader's own budget for one picture is 100 s; on a machine running every test at once a
// reading takes well over the minute a page step is given.
const readingTimeout = 120_000;
const shows = (page, text, timeout = 60_000) =>
  page.waitForFunction((expected) => shownText().includes(expected), text, { timeout });
const absent = (page, text) => page.waitForFunction((expected) => !shownText().includes(expected), text);

// Presses a button of the sheet; the side panel's drawing over it takes no part in the test.
const press = (page, name) => page.getByRole('button', { name, exact: true }).last().dispatchEvent('click');

// Drags one picture into the drop destination around the view showing `text`, and lets
// the drag end outside the page: no leave and no drop follow.
const dragInto = (page, text) => page.evaluate((anchor) => {
  const element = [...document.querySelectorAll('[data-drop] *')].find((node) => node.textContent === anchor);
  const transfer = new DataTransfer();
  transfer.items.add(new File([new Uint8Array(4)], 'Timetable.png', { type: 'image/png' }));
  element.dispatchEvent(new DragEvent('dragenter', { dataTransfer: transfer, bubbles: true, cancelable: true }));
}, text);

describe('the timetable scan', () => {
  let backend;
  let device;
  let opened;
  let folder;
  let timetable;
  let subjects;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), 'quorvel-e2e-scan-'));
    const path = join(folder, 'Timetable.png');
    subjects = execFileSync(process.env.QUORVEL_TIMETABLE_PICTURE_PROGRAM, [path], { encoding: 'utf8' }).trim().split('\n');
    timetable = { name: 'Timetable.png', type: 'image/png', base64: readFileSync(path).toString('base64') };
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'ada@example.com', now });
    opened = await openDevice(device, desktop);
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  test('without consent the consent step comes first, and a dropped PDF is refused in words', async () => {
    const { page } = opened;
    await page.click('nav [role="tab"][data-value="schedule"]');
    await page.getByRole('button', { name: 'Scan schedule' }).first().click();
    await shows(page, 'By choosing an option, you accept that we use AI to read your timetable and build it in the app.');
    await shows(page, 'Choose a photo of your timetable and we will build your week from it.');
    await drop(page, 'Drop a photo here', { name: 'Exams.pdf', type: 'application/pdf', base64: Buffer.from('%PDF-1.7 exams').toString('base64') });
    await shows(page, 'That file is not a picture we can read. PDFs can only be used in Exams.');
    await shows(page, 'Drop a photo here');

    // A drag over the zone lights it up; one that ends outside the page, without a leave,
    // clears by itself, and the next drag lights it up again.
    for (let drag = 0; drag < 2; drag += 1) {
      await dragInto(page, 'Drop a photo here');
      await shows(page, 'Drop it to scan');
      await shows(page, 'Drop a photo here');
    }
  });

  test('a picture without a timetable ends on the failure page', async () => {
    const { page } = opened;
    await dropPicture(page, device, 'Drop a photo here', await blankPicture(page));
    await shows(page, 'Uploading your photo');
    await shows(page, 'Try again');
    assert.ok(await page.getByText('The photo could not be read', { exact: false }).count() +
      await page.getByText('We could not find any classes in this photo', { exact: false }).count() > 0);
    await press(page, 'Try again');
    await shows(page, 'Drop a photo here');
  });

  // A file that only claims to be a picture, and a strip one pixel wide and 4000 tall, which
  // holds nothing a reader could use, are told in words and never uploaded.
  test('a forged picture and a 1 × 4000 strip are refused in words', async () => {
    const { page } = opened;
    const refused = 'That file is not a picture we can read. PDFs can only be used in Exams.';
    const strip = await page.evaluate(async () => {
      const canvas = new OffscreenCanvas(1, 4000);
      const context = canvas.getContext('2d');
      context.fillStyle = '#333';
      context.fillRect(0, 0, 1, 4000);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
      return { name: 'Strip.png', type: 'image/png', base64: btoa(String.fromCharCode(...bytes)) };
    });
    const forged = Buffer.concat([Buffer.from('89504e470d0a1a0a0000000d49484452', 'hex'), Buffer.alloc(64, 0xff)]);
    const shots = process.env.QUORVEL_SHOTS ?? '/tmp';
    const uploads = () => device.log().split('scan-schedule answered').length;
    const uploadsBefore = uploads();
    // The sheet keeps the refusal in words until the next picture: each is counted in the log.
    const refusals = () => device.log().split('PhotoInput: not a picture').length;
    for (const file of [{ name: 'Timetable.png', type: 'image/png', base64: forged.toString('base64') }, strip]) {
      const before = refusals();
      await drop(page, 'Drop a photo here', file);
      await eventually(refusals, (count) => count > before, `${file.name} refused`);
      await shows(page, refused);
    }
    for (const [name, viewport] of [['phone', { width: 390, height: 844 }], ['desktop', desktop]]) {
      await page.setViewportSize(viewport);
      await shows(page, refused);
      await settled(page);
      await page.screenshot({ path: `${shots}/scan-refused-${name}.png` });
    }
    await shows(page, 'Drop a photo here');
    assert.equal(uploads(), uploadsBefore, 'nothing was uploaded');
  });

  test('a dropped timetable is read in four steps and its classes become the week and the backend rows', async () => {
    const { page } = opened;
    // A step can pass between two polls of a loaded machine: every text the page ever shows is kept.
    await page.evaluate(() => {
      window.seenTexts = new Set();
      new MutationObserver(() => window.seenTexts.add(shownText())).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await dropPicture(page, device, 'Drop a photo here', timetable);
    await shows(page, 'Classes found', readingTimeout);
    for (const step of ['Uploading your photo', 'Reading your timetable', 'Checking every class', 'Building your week']) {
      assert.ok(await page.evaluate((text) => [...window.seenTexts].some((seen) => seen.includes(text)), step), step);
    }
    await press(page, 'Create schedule');
    await absent(page, 'Classes found');
    await shows(page, subjects[0]);
    const rows = async () => (await backend.rows('select subject from public.classes order by subject')).map(([subject]) => subject);
    for (let attempt = 0; attempt < 100 && (await rows()).length === 0; attempt += 1) await new Promise((wait) => setTimeout(wait, 200));
    // The reader's own accuracy is measured by its benchmark; here most subjects come through as shown.
    const stored = await rows();
    const read = subjects.filter((subject) => stored.includes(subject));
    assert.ok(read.length >= subjects.length / 2, `${subjects.join(', ')} in ${stored.join(', ')}`);
  });

  test('add mode marks the classes already in the week', async () => {
    const { page } = opened;
    await page.getByRole('button', { name: 'Add classes from a picture' }).first().click();
    await shows(page, 'Its classes will be added to your week.');
    await dropPicture(page, device, 'Drop a photo here', timetable);
    await shows(page, 'Classes found', readingTimeout);
    await shows(page, 'Already in your week');
    await shows(page, 'Nothing new to add');
    // The window narrowing to a phone's width and widening again moves the sheet between
    // the bottom sheet and the side panel; the classes it read go with it.
    const shots = process.env.QUORVEL_SHOTS ?? '/tmp';
    for (const [name, viewport] of [['phone', { width: 390, height: 844 }], ['desktop', desktop]]) {
      await page.setViewportSize(viewport);
      await shows(page, 'Classes found');
      await shows(page, 'Already in your week');
      await settled(page);
      await page.screenshot({ path: `${shots}/scan-results-${name}.png` });
      // The mark keeps to one line, and the class's texts beside it wrap between their words.
      const lines = await page.locator('.t:text-is("Already in your week")').evaluateAll((marks) => marks.map((mark) => {
        const range = document.createRange();
        range.selectNodeContents(mark);
        return new Set([...range.getClientRects()].map((line) => Math.round(line.top))).size;
      }));
      assert.ok(lines.length > 0 && lines.every((count) => count === 1), `the marks take ${lines.join(', ')} lines at ${name} width`);
      assert.deepEqual(await brokenWords(page.locator('.v:has(> .t:text-is("Classes found"))')), [], `at ${name} width`);
    }
    await press(page, 'Cancel');
    await absent(page, 'Classes found');
  });

  test('closing the sheet while it reads parks it with the badge, and reopening shows the results', async () => {
    const { page } = opened;
    await page.getByRole('button', { name: 'Add classes from a picture' }).first().click();
    await shows(page, 'Drop a photo here');
    await dropPicture(page, device, 'Drop a photo here', timetable);
    await shows(page, 'Uploading your photo');
    await page.keyboard.press('Escape');
    await page.waitForSelector('nav [role="tab"][data-value="schedule"] .badge');
    // A phone-wide window shows no parked panel, and the reading goes on out of sight.
    await page.setViewportSize({ width: 390, height: 844 });
    await settled(page);
    await page.setViewportSize(desktop);
    await page.getByRole('button', { name: 'Add classes from a picture' }).first().click();
    await shows(page, 'Classes found', readingTimeout);
    await shows(page, 'Already in your week');
  });
});
