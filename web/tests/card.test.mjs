// The student card in headless Chromium against the real quorvel and backend: a drawn
// photo of a card added through the loader and the corner editor, read into the name
// and number, uploaded to the backend's `cards` bucket, then flipped, presented and its
// number copied.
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
const shows = (page, text) => page.waitForFunction((expected) => document.body.textContent.includes(expected), text);

describe('adding and showing the student card', () => {
  let backend;
  let device;
  let opened;
  let page;
  let photos;
  before(async () => {
    photos = mkdtempSync(join(tmpdir(), 'quorvel-card-photos-'));
    execFileSync(process.env.QUORVEL_DRAW_CARD_PROGRAM, [join(photos, 'card.jpg')]);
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
  async function choosePhoto(button) {
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByText(button, { exact: true }).click()]);
    await chooser.setFiles(join(photos, 'card.jpg'));
  }

  test('a photo goes through the loader to its found corners, one corner is dragged with the loupe, and "Use photo" reads the card', async () => {
    await choosePhoto('Choose a picture…');
    await page.locator(byLabel('Scanning your card')).waitFor();
    await page.getByText('Use photo', { exact: true }).waitFor();
    assert.equal(await page.getByText("We couldn't find the card's edges").count(), 0);

    await page.getByText('Adjust corners').click();
    const corner = page.locator(byLabel('Top left corner'));
    await corner.waitFor();
    // The corners found lie on the card, not at the default rectangle.
    const found = await corner.boundingBox();
    const editor = await page.locator('img').first().boundingBox();
    assert.ok(found.x > editor.x, 'the top left corner lies inside the photo');

    await page.mouse.move(found.x + found.width / 2, found.y + found.height / 2);
    await page.mouse.down();
    await page.mouse.move(found.x + found.width / 2 + 12, found.y + found.height / 2 + 8, { steps: 6 });
    await page.locator('[data-id$="loupe"], [id$="loupe"]').first().waitFor();
    await page.mouse.up();
    const moved = await corner.boundingBox();
    assert.ok(Math.abs(moved.x - found.x - 12) <= 2 && Math.abs(moved.y - found.y - 8) <= 2, 'the corner followed the drag');
    await page.getByText('Done', { exact: true }).click();

    await page.getByText('Use photo', { exact: true }).click();
    await page.getByText('Add the back').waitFor();
    await choosePhoto('Choose a picture…');
    await page.getByText('Use photo', { exact: true }).click();

    const name = page.locator(byLabel('Name'));
    await name.waitFor();
    await page.waitForFunction((selector) => document.querySelector(selector)?.value, byLabel('Name'));
    assert.equal(await name.inputValue(), 'MARIA GARCIA LOPEZ');
    assert.equal(await page.locator(byLabel('Student number')).inputValue(), '20231234');

    const objects = () => backend.rows("select name from storage.objects where bucket_id = 'cards' order by name");
    for (let tries = 0; tries < 100 && (await objects()).length < 2; tries += 1) await page.waitForTimeout(100);
    assert.equal((await objects()).length, 2);
  });

  test('the card flips, is presented full screen, and its number is copied', async () => {
    await page.click(byLabel('Student card, front'));
    await page.locator(byLabel('Student card, back')).waitFor();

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
