// The week screen in headless Chromium against the real quorvel and backend: a student
// makes, moves and deletes a class through the class sheet, the backend's `classes`
// table follows each change, and a second device of the same student, on a second
// quorvel, shows each change without a reload. A file dropped on the empty week goes
// through the photo input first.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { eventually } from './page_waits.mjs';
import { blankPicture, drop, dropPicture } from './picture_drops.mjs';

const desktop = { width: 1200, height: 800 };
// A Monday.
const now = '2025-03-10T11:00:00Z';
const student = 'grace@example.com';

const byLabel = (label) => `[aria-label="${label}"]`;
const card = (weekday, start, end) => `.tab-page button${byLabel(`Linear Algebra, ${weekday} ${start} to ${end}`)}`;
// The class sheet, by the ids of its views.
const sheet = '[data-id*="#edit-"]';

// The box of a visible element, once it is there and has stopped moving.
async function boxOf(page, selector) {
  const element = page.locator(selector);
  await element.waitFor();
  let box = await element.boundingBox();
  for (let tries = 0; tries < 50; tries += 1) {
    await page.waitForTimeout(100);
    const next = await element.boundingBox();
    if (next && ['x', 'y', 'width', 'height'].every((side) => Math.abs(next[side] - box[side]) < 0.5)) return next;
    box = next;
  }
  return box;
}

// The hour line of `hour` ("09"), at the middle of its label on the time axis, and the
// height of one hour.
async function hourScale(page, hour) {
  // The day bar's dates are two digits too: only the time axis counts.
  const labels = await page.$$eval('.tab-page .t', (texts) => texts
    .filter((text) => /^\d\d$/.test(text.textContent) && !text.closest('[role="radiogroup"]'))
    .map((text) => ({ hour: Number(text.textContent), middle: text.getBoundingClientRect().top + text.getBoundingClientRect().height / 2 })));
  const at = labels.find((label) => label.hour === Number(hour));
  const next = labels.find((label) => label.hour === Number(hour) + 1);
  assert.ok(at && next, `the time axis labels ${hour} and the hour after it`);
  return { top: at.middle, hourHeight: next.middle - at.middle };
}

// The day bar's segment of `weekday` ("Mon").
// A weekday's segment of the day bar, whose name is short or whole as the bar's width allows.
const dayColumn = (page, weekday) => boxOf(page, `.tab-page [role="radiogroup"] >> text=/^${weekday}([a-z]*day)?$/`);

async function setTime(page, field, time) {
  const [hour, minute] = time.split(':');
  const boxes = page.locator(`.row:has(> .h > span.t:text-is("${field}")) input.tf`);
  await boxes.nth(0).fill(hour);
  await boxes.nth(1).fill(minute);
  await page.keyboard.press('Tab');
}

describe('the week on two devices of one student', () => {
  let backend;
  let devices = [];
  let pages = [];
  const opened = [];
  before(async () => {
    backend = await startBackend();
    devices = [await startDevice(backend, { signedInAs: student, now }), await startDevice(backend, { signedInAs: student, now })];
    for (const device of devices) opened.push(await openDevice(device, desktop));
    pages = opened.map(({ page }) => page);
    for (const page of pages) {
      await page.click('nav [role="tab"][data-value="schedule"]');
      await page.getByText('No schedule yet').waitFor();
    }
  });
  after(async () => {
    for (const { browser } of opened) await browser.stop();
    for (const device of devices) await device.dispose();
    await backend?.stop();
  });
  const classRows = () => backend.rows('select subject, day, start_time, end_time from classes order by day, start_time');

  test('a file dropped on the empty week goes through the photo input: a PDF is told in words, a picture is read by the scan', async () => {
    const [page] = pages;
    const hint = 'Or drop a photo of your timetable here';
    const refused = 'That file is not a picture we can read. PDFs can only be used in Exams.';
    const shots = process.env.QUORVEL_SHOTS ?? '/tmp';
    for (const [name, viewport] of [['desktop', { width: 1440, height: 900 }], ['phone', { width: 390, height: 844 }]]) {
      await page.setViewportSize(viewport);
      await page.getByText(hint).waitFor();
      await drop(page, hint, { name: 'Exams.pdf', type: 'application/pdf', base64: Buffer.from('%PDF-1.7 exams').toString('base64') });
      await page.getByText(refused).waitFor();
      // Pictured once the toast has come in.
      await page.waitForFunction((text) => {
        let node = [...document.querySelectorAll('.t')].find((element) => element.textContent === text);
        for (; node; node = node.parentElement) if (node.getAnimations().some((animation) => animation.playState === 'running')) return false;
        return true;
      }, refused);
      await page.screenshot({ path: `${shots}/week-drop-refused-${name}.png` });
      await page.getByText(refused).waitFor({ state: 'detached', timeout: 10000 });
    }
    await page.setViewportSize(desktop);
    // The picture is the scan's own: it starts reading it at once, and a blank one ends on the failure page.
    await dropPicture(page, devices[0], hint, await blankPicture(page));
    await page.getByText('Try again', { exact: true }).waitFor({ timeout: 60000 });
    await page.getByRole('button', { name: 'Try again', exact: true }).click();
    await page.getByText('Drop a photo here', { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Cancel', exact: true }).click();
    await page.getByText('Drop a photo here', { exact: true }).waitFor({ state: 'detached' });
    await page.getByText('No schedule yet').waitFor();
  });

  test('a new class on Monday and Wednesday, 09:00 to 10:30, makes two cards and two rows', async () => {
    const [page, other] = pages;
    await page.getByText('Add a class').click();
    await page.locator(`${byLabel('Subject')} input`).fill('Linear Algebra');
    // The day of a new class is today's, Monday.
    assert.equal(await page.getAttribute(`${sheet} button${byLabel('Monday')}`, 'aria-selected'), 'true');
    await page.click(`${sheet} button${byLabel('Wednesday')}`);
    await setTime(page, 'Start', '09:00');
    await setTime(page, 'End', '10:30');
    await page.getByRole('button', { name: 'Save', exact: true }).click();

    const monday = await boxOf(page, card('Monday', '09:00', '10:30'));
    const wednesday = await boxOf(page, card('Wednesday', '09:00', '10:30'));
    for (const [box, weekday] of [[monday, 'Mon'], [wednesday, 'Wed']]) {
      const column = await dayColumn(page, weekday);
      const middle = box.x + box.width / 2;
      assert.ok(middle > column.x && middle < column.x + column.width, `the ${weekday} card stands under ${weekday}`);
    }
    const { top, hourHeight } = await hourScale(page, '09');
    for (const box of [monday, wednesday]) {
      assert.ok(Math.abs(box.y - top) <= 2, `a card starts at the 09 line (${box.y} against ${top})`);
      assert.ok(Math.abs(box.height - 1.5 * hourHeight) <= 3, `a card is an hour and a half tall (${box.height} against ${hourHeight})`);
    }
    await page.locator(sheet).first().waitFor({ state: 'detached' });

    for (let tries = 0; tries < 100 && (await classRows()).length < 2; tries += 1) await page.waitForTimeout(100);
    assert.deepEqual(await classRows(), [
      ['Linear Algebra', '0', '09:00:00', '10:30:00'],
      ['Linear Algebra', '2', '09:00:00', '10:30:00'],
    ]);
    // The second device, never reloaded, shows both.
    await boxOf(other, card('Monday', '09:00', '10:30'));
    await boxOf(other, card('Wednesday', '09:00', '10:30'));
  });

  test('editing a class moves its card, here, in the table and on the second device', async () => {
    const [page, other] = pages;
    await page.click(card('Wednesday', '09:00', '10:30'));
    await setTime(page, 'Start', '11:00');
    await setTime(page, 'End', '12:30');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.locator(sheet).first().waitFor({ state: 'detached' });

    // Measured against the grid's own lines, so a scroll of the week between the two
    // readings cannot move the goalposts.
    const moved = await boxOf(page, card('Wednesday', '11:00', '12:30'));
    const { top } = await hourScale(page, '11');
    assert.ok(Math.abs(moved.y - top) <= 2, `the card now starts at the 11 line (${moved.y} against ${top})`);
    const column = await dayColumn(page, 'Wed');
    const middle = moved.x + moved.width / 2;
    assert.ok(middle > column.x && middle < column.x + column.width, 'in the Wednesday column still');
    for (let tries = 0; tries < 100 && (await classRows())[1]?.[2] !== '11:00:00'; tries += 1) await page.waitForTimeout(100);
    assert.deepEqual((await classRows())[1], ['Linear Algebra', '2', '11:00:00', '12:30:00']);
    await boxOf(other, card('Wednesday', '11:00', '12:30'));
    assert.equal(await other.locator(card('Wednesday', '09:00', '10:30')).count(), 0);
  });

  test('"Delete class" asks first, then removes the class on both sides', async () => {
    const [page, other] = pages;
    await page.click(card('Monday', '09:00', '10:30'));
    await page.getByRole('button', { name: 'Delete class', exact: true }).click();
    const question = page.locator('.dialog[role="dialog"]');
    await question.getByText('Delete this class?').waitFor();
    // Asked, not yet done.
    assert.equal(await page.locator(card('Monday', '09:00', '10:30')).count(), 1);
    assert.equal((await classRows()).length, 2);
    await question.getByText('Delete class', { exact: true }).click();

    await page.locator(card('Monday', '09:00', '10:30')).waitFor({ state: 'detached' });
    for (let tries = 0; tries < 100 && (await classRows()).length > 1; tries += 1) await page.waitForTimeout(100);
    assert.deepEqual(await classRows(), [['Linear Algebra', '2', '11:00:00', '12:30:00']]);
    await other.locator(card('Monday', '09:00', '10:30')).waitFor({ state: 'detached' });
    await boxOf(other, card('Wednesday', '11:00', '12:30'));
  });

  // Made with no service to reach, a class is kept on the device through a restart of the
  // app, and reaches the service and the other device once the service is back.
  test('a class made while the service is away is kept across a restart and sent once it is back', async () => {
    const [, other] = pages;
    const statistics = `.tab-page button${byLabel('Statistics, Monday 14:00 to 15:00')}`;
    await backend.stopService();
    let page = pages[0];
    await page.locator(byLabel('New class')).first().click();
    await page.locator(`${byLabel('Subject')} input`).fill('Statistics');
    await setTime(page, 'Start', '14:00');
    await setTime(page, 'End', '15:00');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.locator(sheet).first().waitFor({ state: 'detached' });
    await boxOf(page, statistics);

    await opened[0].browser.stop();
    await devices[0].restart();
    opened[0] = await openDevice(devices[0], desktop);
    page = pages[0] = opened[0].page;
    await page.click('nav [role="tab"][data-value="schedule"]');
    await boxOf(page, statistics);
    assert.equal(await other.locator(statistics).count(), 0);

    await backend.startService();
    const rows = await eventually(classRows, (found) => found.some(([subject]) => subject === 'Statistics'),
      'the class made offline in the service', 90_000);
    assert.deepEqual(rows, [['Statistics', '0', '14:00:00', '15:00:00'], ['Linear Algebra', '2', '11:00:00', '12:30:00']]);
    await boxOf(other, statistics);
  });
});
