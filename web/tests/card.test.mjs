// The student card in headless Chromium against the real quorvel and backend: a drawn
// photo of a card added through the loader and the corner editor, read into the name
// and number, a back added, both uploaded to the backend's `cards` bucket, then flipped,
// presented and its number copied; the locker code behind the page's password prompt
// (checked against the test's owner password), restored on a second home from the
// account's backup; the card removed only after the owner authenticated.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const desktop = { width: 1200, height: 800 };
const now = '2025-03-10T11:00:00Z';
const student = 'lin@example.com';
const ownerPassword = 'owner-pass-7';
// A school that offers the locker.
const deviceOptions = { signedInAs: student, school: 'iscte', ownerPassword, now };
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
const shows = (page, text) => page.waitForFunction((expected) => shownText().includes(expected), text);

describe('adding and showing the student card', () => {
  let backend;
  let device;
  let opened;
  let page;
  let photos;
  // The second home, with an empty keychain.
  let other;
  let otherOpened;
  before(async () => {
    photos = mkdtempSync(join(tmpdir(), 'quorvel-card-photos-'));
    execFileSync(process.env.QUORVEL_DRAW_CARD_PROGRAM, [join(photos, 'front.jpg')]);
    copyFileSync(join(photos, 'front.jpg'), join(photos, 'back.jpg'));
    backend = await startBackend();
    device = await startDevice(backend, deviceOptions);
    opened = await openDevice(device, desktop);
    page = opened.page;
    await opened.browser.context.grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.click('nav [role="tab"][data-value="card"]');
    await shows(page, 'Add your student card');
  });
  after(async () => {
    await otherOpened?.browser.stop();
    await other?.dispose();
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
    if (photos) rmSync(photos, { recursive: true, force: true });
  });

  // Chooses the drawn photo in the file dialog that `button` opens.
  async function choosePhoto(button, file, on = page) {
    const [chooser] = await Promise.all([on.waitForEvent('filechooser'), on.getByText(button, { exact: true }).click()]);
    await chooser.setFiles(join(photos, file));
  }
  // Answers the page's owner password prompt titled `reason`: OK with `password`, or Cancel.
  async function answerPrompt(on, reason, password) {
    const prompt = on.locator('[role="alertdialog"]').filter({ hasText: reason });
    await prompt.waitFor();
    if (password === null) {
      await prompt.getByText('Cancel', { exact: true }).click();
    } else {
      await prompt.locator('input').fill(password);
      await prompt.getByText('OK', { exact: true }).click();
    }
    await prompt.waitFor({ state: 'detached' });
  }
  // The backups as the owner reads them back, and the rows as stored, which hold no code.
  const lockerRows = () =>
    backend.rows('select extensions.pgp_sym_decrypt(l.code_encrypted, k.secret) from public.locker_codes l cross join private.locker_code_key k');
  const storedLockerRows = () => backend.rows("select encode(code_encrypted, 'escape') from public.locker_codes");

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
    await choosePhoto('Choose a picture…', 'back.jpg');
    await page.locator(byLabel('Card back preview')).waitFor();
    await page.getByText('Use photo', { exact: true }).click();

    // The name and number read from the card fill the details.
    const values = () => page.$$eval('.tab-page input', (inputs) => inputs.map((input) => input.value));
    await page.waitForFunction(() => [...document.querySelectorAll('.tab-page input')].some((input) => input.value === '20231234'));
    assert.ok((await values()).includes('Maria Garcia Lopez'), `the name was read: ${await values()}`);
    assert.equal(await page.locator(`${byLabel('Student number')} input`).inputValue(), '20231234');

    const objects = () => backend.rows("select name from storage.objects where bucket_id = 'cards' order by name");
    for (let tries = 0; tries < 100 && (await objects()).length < 2; tries += 1) await page.waitForTimeout(100);
    assert.equal((await objects()).length, 2, 'the front and the back were uploaded');
  });

  test('the card photo, stored on the worker pool, is drawn at a phone\'s and a desktop\'s width', async () => {
    const shots = process.env.QUORVEL_SHOTS ?? tmpdir();
    const front = page.locator(`${byLabel('Student card, front')} img`).first();
    try {
      for (const [name, viewport] of [['phone', { width: 390, height: 844 }], ['desktop', { width: 1440, height: 900 }]]) {
        await page.setViewportSize(viewport);
        await front.waitFor();
        await page.waitForFunction((image) => image.complete && image.naturalWidth > 0, await front.elementHandle());
        const { width } = await front.boundingBox();
        assert.ok(width >= viewport.width / 2, `the card photo is ${width} px wide in a window of ${viewport.width}`);
        await page.screenshot({ path: join(shots, `card-photo-${name}.png`) });
      }
    } finally {
      await page.setViewportSize(desktop);
    }
  });

  test('the card flips to its back, is presented full screen, and its number is copied', async () => {
    await page.getByText('Click the card to flip').waitFor();
    await page.click(byLabel('Student card, front'));
    await page.locator(byLabel('Student card, back')).waitFor();
    await page.click(byLabel('Student card, back'));
    await page.locator(byLabel('Student card, front')).waitFor();
    await page.getByText('Present', { exact: true }).click();
    const presented = page.locator(byLabel('Student card, presentation mode'));
    await presented.waitFor();
    await page.click(byLabel('Close'));
    await presented.waitFor({ state: 'detached' });

    await page.click(byLabel('Copy student number'));
    await shows(page, 'Copied');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '20231234');
  });

  test('a locker code is added through the password prompt: a wrong password opens nothing, the right one the code field', async () => {
    await page.getByText('Add code', { exact: true }).click();
    await answerPrompt(page, 'Save your locker code', 'not the password');
    await page.waitForTimeout(500);
    assert.equal(await page.getByText('Type the code of your locker.').count(), 0);

    await page.getByText('Add code', { exact: true }).click();
    await answerPrompt(page, 'Save your locker code', ownerPassword);
    const field = page.locator('[role="alertdialog"]').filter({ hasText: 'Type the code of your locker.' });
    await field.locator('input').fill('4711');
    await field.getByText('Save', { exact: true }).click();
    await shows(page, 'Locker code saved');
    await page.locator(byLabel('Hidden')).waitFor();
    assert.deepEqual(await lockerRows(), [['4711']], 'the code was backed up to the account');
    assert.ok(!(await storedLockerRows())[0][0].includes('4711'), 'the backup is stored encrypted');
  });

  test('revealed, the code shows for 20 s; a second home with an empty keychain reveals it from the backup and keeps it', async () => {
    await page.click(byLabel('Show locker code'));
    await answerPrompt(page, 'Show your locker code', ownerPassword);
    await page.locator(byLabel('Locker code shown')).filter({ hasText: '4711' }).waitFor();
    const revealedAt = Date.now();

    // The second home's flow runs while the first one's reveal lasts.
    other = await startDevice(backend, deviceOptions);
    otherOpened = await openDevice(other, desktop);
    const second = otherOpened.page;
    await second.click('nav [role="tab"][data-value="card"]');
    await choosePhoto('Choose a picture…', 'front.jpg', second);
    await second.getByText('Use photo', { exact: true }).click();
    await second.getByText('Skip', { exact: true }).click();
    await second.locator(byLabel('Show locker code')).waitFor();
    assert.equal(await second.locator(byLabel('Hidden')).count(), 0, 'this home knows of no code yet');
    await second.click(byLabel('Show locker code'));
    await answerPrompt(second, 'Show your locker code', ownerPassword);
    await second.locator(byLabel('Locker code shown')).filter({ hasText: '4711' }).waitFor();

    // Still shown on the first home until its 20 s are up, then hidden.
    const shownFor = Date.now() - revealedAt;
    if (shownFor < 19000) assert.equal(await page.locator(byLabel('Locker code shown')).count(), 1, `hidden after ${shownFor} ms`);
    await page.locator(byLabel('Locker code shown')).waitFor({ state: 'detached', timeout: 30000 });
    // Only the earliest moment holds under load: the second home's steps can outlast the 20 s.
    const hiddenAfter = Date.now() - revealedAt;
    assert.ok(hiddenAfter >= 19000, `the code was hidden after ${hiddenAfter} ms`);
    await page.locator(byLabel('Hidden')).waitFor();

    // The second home stored it: with the backup gone, it still reveals it.
    await backend.rows('delete from public.locker_codes');
    await second.click(byLabel('Hide locker code'));
    await second.click(byLabel('Show locker code'));
    await answerPrompt(second, 'Show your locker code', ownerPassword);
    await second.locator(byLabel('Locker code shown')).filter({ hasText: '4711' }).waitFor();
  });

  test('removing the card asks for the owner password first', async () => {
    const removeCard = async () => {
      await page.getByText('Remove card', { exact: true }).click();
      const question = page.locator('.dialog[role="dialog"]').filter({ hasText: 'Remove card?' });
      await question.waitFor();
      await question.getByText('Remove card', { exact: true }).click();
    };
    await removeCard();
    await answerPrompt(page, 'Remove your student card', null);
    assert.equal(await page.locator(byLabel('Student card, front')).count(), 1, 'a cancelled prompt keeps the card');

    await removeCard();
    await answerPrompt(page, 'Remove your student card', ownerPassword);
    await shows(page, 'Add your student card');
    assert.equal(await page.locator(byLabel('Student card, front')).count(), 0);
  });
});
