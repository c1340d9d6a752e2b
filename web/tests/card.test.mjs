// The student card in headless Chromium against the real quorvel and backend: a drawn
// photo of a card added through the loader and the corner editor, read into the name
// and number, uploaded to the backend's `cards` bucket, then presented and its number
// copied.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const desktop = { width: 1200, height: 800 };
const now = '2025-03-10T11:00:00Z';
const byLabel = (label) => `[aria-label="${label}"]`;
// The box of an element once it has stopped moving.
async function settledBox(element) {
  await element.waitFor();
  let box = await element.boundingBox();
  for (let tries = 0; tries < 50; tries += 1) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    const next = await element.boundingBox();
    if (next && ['x', 'y', 'width', 'height'].every((side) => Math.abs(next[side] - box[side]) < 0.5)) return next;
    box = next;
  }
  return box;
}
const shows = (page, text) => page.waitForFunction((expected) => document.body.textContent.includes(expected), text);

describe('adding and showing the student card', () => {
  let backend;
  let device;
  let opened;
  let page;
  let photos;
  before(async () => {
    photos = mkdtempSync(join(tmpdir(), 'quorvel-card-photos-'));
    execFileSync(process.env.QUORVEL_DRAW_CARD_PROGRAM, [join(photos, 'front.jpg')]);
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'lin@example.com', now });
    opened = await openDevice(device, desktop);
    page = opened.page;
    await opened.browser.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.click('nav [role="tab"][data-value="card"]');
    await shows(page, 'Add your student card');
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
    if (photos) rmSync(photos, { recursive: true, force: true });
  });

  // Chooses the drawn photo in the file dialog that `button` opens.
  async function choosePhoto(button, file) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByText(button, { exact: true }).click()]);
    await chooser.setFiles(join(photos, file));
  }

  test('a photo goes through the loader to its found corners, one corner is dragged with the loupe, and "Use photo" reads the card', async () => {
    await choosePhoto('Choose a picture…', 'front.jpg');
    await page.locator(byLabel('Scanning your card')).waitFor();
    await page.getByText('Use photo', { exact: true }).waitFor();
    assert.equal(await page.getByText("We couldn't find the card's edges").count(), 0);

    await page.getByText('Adjust corners').click();
    const corner = page.locator(byLabel('Top left corner'));
    await corner.waitFor();
    // The corner found is the drawn card's, 260, 210 of the 1400 × 1000 photo.
    const found = await settledBox(corner);
    const middle = (box) => [box.x + box.width / 2, box.y + box.height / 2];
    const [x, y] = middle(found);
    // The photo of the editor: the picture under the corner.
    const photo = await page.$$eval('img', (pictures, [atX, atY]) => pictures.map((picture) => picture.getBoundingClientRect())
      .filter((box) => box.left <= atX && atX <= box.right && box.top <= atY && atY <= box.bottom)
      .map(({ x: left, y: top, width, height }) => ({ x: left, y: top, width, height }))
      .sort((first, second) => first.width - second.width)[0], [x, y]);
    assert.ok(Math.abs(x - (photo.x + photo.width * 260 / 1400)) <= 6 && Math.abs(y - (photo.y + photo.height * 210 / 1000)) <= 6,
      `the top left corner was found on the card (${x}, ${y} in ${JSON.stringify(photo)})`);

    await page.mouse.move(x, y);
    await page.mouse.down();
    await page.mouse.move(x + 12, y + 8, { steps: 6 });
    await page.locator('[data-id$="#loupe"]').waitFor();
    await page.mouse.up();
    await page.locator('[data-id$="#loupe"]').waitFor({ state: 'detached' });
    const [movedX, movedY] = middle(await settledBox(corner));
    assert.ok(Math.abs(movedX - x - 12) <= 2 && Math.abs(movedY - y - 8) <= 2, 'the corner followed the drag');
    await page.getByText('Done', { exact: true }).click();

    await page.getByText('Use photo', { exact: true }).click();
    await page.getByText('Add the back').waitFor();
    await page.getByText('Skip', { exact: true }).click();

    // The name and number read from the card fill the details.
    const values = () => page.$$eval('.tab-page input', (inputs) => inputs.map((input) => input.value));
    await page.waitForFunction(() => [...document.querySelectorAll('.tab-page input')].some((input) => input.value === '20231234'));
    assert.ok((await values()).includes('Maria Garcia Lopez'), `the name was read: ${await values()}`);
    assert.equal(await page.locator(`${byLabel('Student number')} input`).inputValue(), '20231234');

    const objects = () => backend.rows("select name from storage.objects where bucket_id = 'cards' order by name");
    for (let tries = 0; tries < 100 && (await objects()).length < 1; tries += 1) await page.waitForTimeout(100);
    assert.equal((await objects()).length, 1);
  });

  test('the card is presented full screen, and its number is copied', async () => {
    await page.getByText('Front only').waitFor();
    await page.getByText('Present', { exact: true }).click();
    const presented = page.locator(byLabel('Student card, presentation mode'));
    await presented.waitFor();
    await page.click(byLabel('Close'));
    await presented.waitFor({ state: 'detached' });

    await page.click(byLabel('Copy student number'));
    await shows(page, 'Copied');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '20231234');
  });
});
