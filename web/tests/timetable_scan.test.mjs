// The timetable scan in headless Chromium against the real quorvel, backend and reader:
// the consent step, a refused file and a picture the reader finds no timetable in.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const desktop = { width: 1200, height: 800 };
const now = '2025-03-10T11:00:00Z';

const shows = (page, text, timeout = 60_000) =>
  page.waitForFunction((expected) => document.body.textContent.includes(expected), text, { timeout });
const absent = (page, text) => page.waitForFunction((expected) => !document.body.textContent.includes(expected), text);

// Presses a button of the sheet; the side panel's drawing over it takes no part in the test.
const press = (page, name) => page.getByRole('button', { name, exact: true }).last().dispatchEvent('click');

// Drops one file (its bytes as Base64) on the drop destination around the view showing `text`.
const drop = (page, text, file) => page.evaluate(([anchor, { name, type, base64 }]) => {
  const element = [...document.querySelectorAll('[data-drop] *')].find((node) => node.textContent === anchor);
  const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
  const transfer = new DataTransfer();
  transfer.items.add(new File([bytes], name, { type }));
  element.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
}, [text, file]);

// A white picture with a few grey bars and no timetable in it, drawn by the page.
const blankPicture = (page) => page.evaluate(async () => {
  const canvas = new OffscreenCanvas(900, 600);
  const context = canvas.getContext('2d');
  context.fillStyle = '#fff';
  context.fillRect(0, 0, 900, 600);
  context.fillStyle = '#bbb';
  for (let bar = 0; bar < 4; bar += 1) context.fillRect(100, 100 + bar * 110, 700, 40);
  const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: 'image/png' })).arrayBuffer());
  return { name: 'Wall.png', type: 'image/png', base64: btoa(String.fromCharCode(...bytes)) };
});

describe('the timetable scan', () => {
  let backend;
  let device;
  let opened;
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'ada@example.com', now });
    opened = await openDevice(device, desktop);
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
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
  });

  test('a picture without a timetable ends on the failure page', async () => {
    const { page } = opened;
    await drop(page, 'Drop a photo here', await blankPicture(page));
    await shows(page, 'Uploading your photo');
    await shows(page, 'Try again');
    assert.ok(await page.getByText('The photo could not be read', { exact: false }).count() +
      await page.getByText('We could not find any classes in this photo', { exact: false }).count() > 0);
    await press(page, 'Try again');
    await shows(page, 'Drop a photo here');
  });
});
