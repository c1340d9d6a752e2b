// The lock-screen widgets and the Exams widget on the widget board in headless Chromium,
// against quorvel-widgets and quorvel on one home with the real backend: a student signed
// in with a seeded timetable (Monday: Analysis I 08:15–09:45 in R100, Linear Algebra
// 10:00–11:30, Physics 13:00–14:30 in R102, the study group 17:00–18:30 in the Library;
// Tuesday from 08:15 with Programming in R110) and an exam every eight days from the 20th
// day on. Each board starts its clock at another hour of the pinned Monday, so the glance
// and the countdown go through the day; the countdown's live ring moves in the page; the
// student card launcher, the shortcut and the countdown open the app where they point.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openBoard, openDevice, startBackend, startDevice } from './app_harness.mjs';
import { eventually } from './page_waits.mjs';
import { shownTab } from './tab_bar.mjs';

const timeout = 60_000;
const phone = { width: 390, height: 844 };
const wideDesktop = { width: 1440, height: 900 };
const monday = (time) => `2025-03-10T${time}:00Z`;

const widget = (page, name, index = 0) => page.getByLabel(`${name} widget`, { exact: true }).nth(index);
// No-break spaces, which keep the spaces beside a live timer, read as spaces.
const widgetTexts = (page, name) => page.$$eval(`[aria-label="${name} widget"]`,
  (views) => views.map((view) => view.textContent.replaceAll('\u00a0', ' ')));
// Waits until the `index`th placed widget of `name` shows every one of `texts`.
async function showsAll(page, name, index, texts) {
  await eventually(async () => (await widgetTexts(page, name))[index] ?? '', (text) => texts.every((each) => text.includes(each)),
    `${name} ${index} showing ${texts.join(', ')}`, timeout);
}
// The live timer of a widget, once it has written its text.
const liveTimer = (page, name, index = 0) => eventually(
  () => widget(page, name, index).evaluate((view) => view.querySelector('[data-fx="liveDate"]')?.textContent ?? ''),
  (text) => /^\d+:\d\d(:\d\d)?$/.test(text), `the timer of ${name} ${index}`, timeout);
// The texts and drawings of the placed widgets whose boxes reach past their widget's frame.
const overflowing = (page) => page.evaluate(() => [...document.querySelectorAll('[aria-label$=" widget"]')].flatMap((view) => {
  const frame = view.getBoundingClientRect();
  return [...view.querySelectorAll('.t, svg')].filter((part) => {
    const box = part.getBoundingClientRect();
    return box.width > 0 && (box.left < frame.left - 1 || box.right > frame.right + 1 || box.top < frame.top - 1 || box.bottom > frame.bottom + 1);
  }).map((part) => `${view.getAttribute('aria-label')}: ${part.textContent || part.tagName}`);
}));
// With QUORVEL_SCREENSHOTS set, the board's page is kept there to be looked at.
async function keepScreenshot(page, name) {
  if (process.env.QUORVEL_SCREENSHOTS) await page.screenshot({ path: `${process.env.QUORVEL_SCREENSHOTS}/${name}.png`, fullPage: true });
}

describe('the lock-screen and Exams widgets', () => {
  let backend;
  let device;
  const running = [];
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'lena@example.com', yearOfData: true, now: monday('08:00') });
  });
  after(async () => {
    for (const each of running.reverse()) await each.stop();
    await device?.dispose();
    await backend?.stop();
  });

  // A board on the device's home whose clock starts at `time`; it keeps what an earlier board placed.
  const boardAt = (time, viewport = phone) => openBoard(device, running, { now: monday(time) }, viewport);
  const placedCount = (page) => page.evaluate(() => document.querySelectorAll('[aria-label$=" widget"]').length);
  // The board of an earlier test keeps its widgets on the home: each test starts from an empty one.
  async function placeOnly(page, labels) {
    for (let count = await placedCount(page); count > 0; count = await placedCount(page)) {
      await page.getByRole('button', { name: 'Remove', exact: true }).first().click();
      await page.waitForFunction((before) => document.querySelectorAll('[aria-label$=" widget"]').length < before, count, { timeout });
    }
    for (const label of labels) await page.getByLabel(label, { exact: true }).click();
    await page.waitForFunction((count) => document.querySelectorAll('[aria-label$=" widget"]').length === count, labels.length, { timeout });
  }
  async function choose(page, placement, setting, value) {
    await page.getByLabel(`Settings of ${placement}`, { exact: true }).click();
    await page.getByLabel(setting, { exact: true }).selectOption(value);
    await page.getByText('Done', { exact: true }).click();
  }
  async function close(board) {
    await board.browser.stop();
    await board.widgets.stop();
  }

  test('the glance and the countdown follow the day in the circular, rectangular and inline placements', async () => {
    const steps = [
      ['09:00', ['IN CLASS · TILL 09:45', 'Analysis I', 'R100 · ', ' left'], ['Analysis I · ', ' left'], ['left'], true],
      ['11:45', ['NEXT · 13:00', 'Physics', 'R102 · 13:00–14:30'], ['Next 13:00 · Physics'], ['13:00', 'next'], false],
      ['12:30', ['NEXT · 13:00', 'Physics', 'R102 · in '], ['Physics in '], ['to go'], true],
      ['17:30', ['IN EVENT · TILL 18:30', 'Study group 1', 'Library · ', ' left'], ['Study group 1 · ', ' left'], ['left'], true],
      ['19:00', ['TOMORROW · 08:15', 'Programming', 'R110 · 08:15–09:45'], ['Tomorrow 08:15 · Programming'], ['08:15', 'Tom'], false],
    ];
    for (const [index, [time, rectangular, inline, countdown, live]] of steps.entries()) {
      const board = await boardAt(time);
      if (index === 0) await placeOnly(board.page, ['Add At a glance Rectangular', 'Add At a glance Inline', 'Add Countdown Circular']);
      else await board.page.waitForFunction(() => document.querySelectorAll('[aria-label$=" widget"]').length === 3, null, { timeout });
      await showsAll(board.page, 'At a glance', 0, rectangular);
      await showsAll(board.page, 'At a glance', 1, inline);
      await showsAll(board.page, 'Countdown', 0, countdown);
      const ring = await widget(board.page, 'Countdown').evaluate((view) => view.querySelector('[data-fx="timerRing"]') !== null);
      assert.equal(ring, live, `${time}: the countdown's ring is ${live ? 'live' : 'fixed'}`);
      if (live) {
        await liveTimer(board.page, 'At a glance', 0);
        await liveTimer(board.page, 'Countdown');
      }
      assert.deepEqual(await overflowing(board.page), [], time);
      await widget(board.page, 'At a glance').scrollIntoViewIfNeeded();
      await keepScreenshot(board.page, `lock-widgets-${time.replace(':', '')}-390`);
      await close(board);
    }
  });

  test('the countdown ring and its timer advance in the page without a render', async () => {
    const board = await boardAt('12:30');
    await placeOnly(board.page, ['Add Countdown Circular']);
    await showsAll(board.page, 'Countdown', 0, ['to go']);
    const ring = () => widget(board.page, 'Countdown').evaluate((view) => {
      const element = view.querySelector('[data-fx="timerRing"]');
      // The element's own mark: a render that replaced it would not carry it.
      if (element && element.dataset.seen === undefined) element.dataset.seen = 'once';
      return element && { fraction: Number(element.getAttribute('data-fraction')), params: element.getAttribute('data-params'),
        seen: element.dataset.seen };
    });
    const first = await eventually(ring, (state) => state && state.fraction > 0.45 && state.fraction < 0.55, 'the ring half full', timeout);
    const timer = await liveTimer(board.page, 'Countdown');
    assert.match(timer, /^(29|30):\d\d$/);
    const later = await eventually(ring, (state) => state.fraction > first.fraction, 'the ring filling', timeout);
    assert.equal(later.params, first.params, 'the ring moved with the parameters it was drawn with');
    assert.equal(later.seen, 'once', 'the same element');
    await eventually(() => liveTimer(board.page, 'Countdown'), (text) => text !== timer, 'the timer counting', timeout);
    await close(board);
  });

  test('the student card launcher, the shortcut and the countdown open the app where they point', async () => {
    const board = await boardAt('10:15');
    await placeOnly(board.page, ['Add Student card Circular', 'Add Shortcut Circular', 'Add Countdown Circular']);
    await choose(board.page, 'Shortcut Circular', 'Shortcut', 'newClass');
    await choose(board.page, 'Countdown Circular', 'Count down to', 'exams');
    await showsAll(board.page, 'Countdown', 0, ['20', 'days']);
    // A render of the board can replace the widget while it is being scrolled to: scrolled to again.
    const scrolled = () => widget(board.page, 'Countdown').scrollIntoViewIfNeeded().then(() => 'scrolled', (error) => error.message);
    await eventually(scrolled, (outcome) => outcome === 'scrolled', 'the countdown scrolled into view', timeout);
    await keepScreenshot(board.page, 'lock-launchers-390');

    const app = await openDevice(device, phone);
    running.push(app.browser);
    await app.page.waitForFunction(() => document.querySelector('nav [role="tab"]'), null, { timeout });
    await widget(board.page, 'Student card').click();
    await eventually(() => shownTab(app.page), (shown) => shown === 'card', 'the card', timeout);
    await app.page.locator('text=Add your student card >> visible=true').first().waitFor({ timeout });
    await widget(board.page, 'Shortcut').click();
    await eventually(() => shownTab(app.page), (shown) => shown === 'schedule', 'the schedule', timeout);
    const subject = app.page.locator('[aria-label="Subject"] input, input[aria-label="Subject"]').first();
    await subject.waitFor({ timeout });
    // The class sheet is closed and gone before the next link presents a sheet of its own.
    await app.page.getByLabel('Close', { exact: true }).last().click();
    await subject.waitFor({ state: 'detached', timeout });
    await widget(board.page, 'Countdown').click();
    await eventually(() => shownTab(app.page), (shown) => shown === 'calendar', 'the exam in the calendar', timeout);
    // The exam's own sheet, with what only it offers.
    await app.page.locator('text=Delete exam >> visible=true').first().waitFor({ timeout });
    await app.page.getByLabel('Close', { exact: true }).last().click();
    await app.page.locator('text=Delete exam >> visible=true').waitFor({ state: 'hidden', timeout });
    await close(board);
  });

  test('the Exams widget in its three families, at phone and desktop widths in the three rendering modes', async () => {
    const problems = [];
    for (const [viewport, width] of [[phone, 390], [wideDesktop, 1440]]) {
      const board = await boardAt('10:15', viewport);
      if (width === 390) {
        await placeOnly(board.page, ['Add Exams Small', 'Add Exams Medium', 'Add Exams Large', 'Add At a glance Rectangular',
          'Add At a glance Inline', 'Add Countdown Circular', 'Add Shortcut Circular', 'Add Student card Circular']);
      } else {
        await board.page.waitForFunction(() => document.querySelectorAll('[aria-label$=" widget"]').length === 8, null, { timeout });
      }
      await showsAll(board.page, 'Exams', 0, ['Next exam', '40 to go', '20', 'days', 'Analysis I', '09:00–11:00 · Audimax']);
      await showsAll(board.page, 'Exams', 1, ['Next exam', 'Analysis I', 'Written', 'Then', 'Linear Algebra', 'in 28 days', '+36 more']);
      await showsAll(board.page, 'Exams', 2, ['Exams', '40 to go', 'Analysis I', 'Audimax', 'Later', 'Linear Algebra', 'more in Quorvel']);
      for (const mode of ['Full colour', 'Accented', 'Vibrant']) {
        await board.page.getByText(mode, { exact: true }).click();
        await widget(board.page, 'Exams', 2).scrollIntoViewIfNeeded();
        await keepScreenshot(board.page, `lock-exams-${width}-${mode.replace(' ', '-').toLowerCase()}`);
        for (const part of await overflowing(board.page)) problems.push(`${mode} at ${width}: ${part}`);
      }
      await board.page.getByText('Full colour', { exact: true }).click();
      await close(board);
    }
    assert.deepEqual(problems, []);
  });

  // Last: the exam it adds is counted by the other tests' Exams widgets.
  test('an exam added in the app for today wins over the class in progress', async () => {
    const board = await boardAt('09:00');
    await placeOnly(board.page, ['Add At a glance Rectangular', 'Add At a glance Inline', 'Add Countdown Circular']);
    await showsAll(board.page, 'At a glance', 0, ['IN CLASS · TILL 09:45', 'Analysis I']);
    await showsAll(board.page, 'Countdown', 0, ['left']);

    const app = await openDevice(device, wideDesktop);
    running.push(app.browser);
    await app.page.click('nav [role="tab"][data-value="exams"]');
    await app.page.getByLabel('Add an exam', { exact: true }).first().click();
    await app.page.getByText('New exam', { exact: true }).first().waitFor({ timeout });
    await app.page.locator('input[aria-label="Subject"], [aria-label="Subject"] input').first().fill('Ethics');
    await app.page.locator('button', { hasText: 'Save' }).last().click();

    // A new exam starts at 09:00 today: under way at the board's 09:00, over the class.
    await showsAll(board.page, 'At a glance', 0, ['EXAM NOW', 'Ethics', '09:00']);
    await showsAll(board.page, 'At a glance', 1, ['Exam today · Ethics']);
    await showsAll(board.page, 'Countdown', 0, ['Now', 'exam']);
    await widget(board.page, 'At a glance').scrollIntoViewIfNeeded();
    await keepScreenshot(board.page, 'lock-exam-today-390');
    await close(board);
  });
});
