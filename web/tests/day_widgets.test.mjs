// The Now, Day, Week and Month widgets on the board in headless Chromium against
// quorvel-widgets and quorvel on one home with the real backend: a student signed in with
// a seeded timetable (three classes every weekday: 08:15–09:45, 10:00–11:30 and
// 13:00–14:30), an event every other day (Monday's study group 17:00–18:30), a class
// skipped in the second week and an exam later in the month; on the pinned Monday, Physics
// moved to another room for that day alone and a meetup 15:30–16:30 at the Library café
// that a friend organised and the student accepted. Each board starts its clock
// at another hour of the pinned Monday, so the widgets go through the day; a tap on a
// widget opens the app on its page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice, startWidgets } from './app_harness.mjs';
import { eventually } from './page_waits.mjs';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

const timeout = 60_000;
const phone = { width: 390, height: 844 };
const wideDesktop = { width: 1440, height: 900 };
const monday = (time) => `2025-03-10T${time}:00Z`;

const widget = (page, name, index) => page.getByLabel(`${name} widget`, { exact: true }).nth(index);
const widgetTexts = (page, name) => page.$$eval(`[aria-label="${name} widget"]`, (views) => views.map((view) => view.textContent));
// Waits until the `index`th placed widget of `name` shows every one of `texts`.
async function showsAll(page, name, index, texts) {
  await eventually(async () => (await widgetTexts(page, name))[index] ?? '', (text) => texts.every((each) => text.includes(each)),
    `${name} ${index} showing ${texts.join(', ')}`, timeout);
}
// The placed widgets' boxes that reach past their widget's frame: clipped or overlapping texts.
const overflowing = (page) => page.evaluate(() => [...document.querySelectorAll('[aria-label$=" widget"]')].flatMap((view) => {
  const frame = view.getBoundingClientRect();
  return [...view.querySelectorAll('.t')].filter((text) => {
    const box = text.getBoundingClientRect();
    return box.width > 0 && (box.left < frame.left - 1 || box.right > frame.right + 1 || box.top < frame.top - 1 || box.bottom > frame.bottom + 1);
  }).map((text) => `${view.getAttribute('aria-label')}: ${text.textContent}`);
}));
// With QUORVEL_SCREENSHOTS set, the placed widgets are kept there to be looked at, one picture each.
async function keepScreenshot(page, name) {
  if (!process.env.QUORVEL_SCREENSHOTS) return;
  const placed = page.locator('[aria-label$=" widget"]');
  for (let index = 0; index < await placed.count(); index += 1) {
    await placed.nth(index).scrollIntoViewIfNeeded();
    await placed.nth(index).screenshot({ path: `${process.env.QUORVEL_SCREENSHOTS}/${name}-${index}.png` });
  }
}
// A value of the home's shared suite as its text, or undefined.
function stored(device, key) {
  const folder = join(device.home, 'defaults');
  const file = readdirSync(folder).find((name) => name.endsWith('.json'));
  const entry = file && JSON.parse(readFileSync(join(folder, file), 'utf8'))[key];
  if (entry === undefined) return undefined;
  return entry.data !== undefined ? Buffer.from(entry.data, 'base64').toString('utf8') : JSON.stringify(entry);
}
const selectedTab = (page) => page.evaluate(() => document.querySelector('nav [role="tab"][aria-selected="true"] .tab-title')?.textContent);

describe('the planning widgets', () => {
  let backend;
  let device;
  const running = [];
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'nora@example.com', yearOfData: true, now: monday('08:00') });
    // The day's change and the meetup are written on the backend, as another device would,
    // and the app takes both when it starts again and its page opens.
    const [[nora]] = backend.sql(`select id from auth.users where email = 'nora@example.com'`);
    const daz = await backend.session('daz@example.com');
    backend.sql(`update public.profiles set name = 'Daz Eziz' where id = :'id'`, { id: daz.userId });
    backend.sql(`insert into public.friendships (requester_id, addressee_id, status) values (:'a', :'b', 'accepted')`,
      { a: daz.userId, b: nora });
    backend.sql(`insert into public.class_overrides (id, user_id, class_id, date, kind, room)
      select gen_random_uuid(), user_id, id, '2025-03-10', 'modified', 'Hall B' from public.classes
      where user_id = :'id' and subject = 'Physics' and day = 0`, { id: nora });
    backend.sql(`with meetup as (insert into public.meetups (organizer_id, place, starts_at, ends_at)
        values (:'daz', 'Library café', '2025-03-10T15:30:00Z', '2025-03-10T16:30:00Z') returning id)
      insert into public.meetup_invitees (meetup_id, user_id, status, answered_at) select id, :'nora', 'accepted', now() from meetup`,
    { daz: daz.userId, nora });
    // The app reads the backend once its page is open.
    await device.restart();
    const app = await openDevice(device, phone);
    running.push(app.browser);
    await eventually(() => stored(device, 'quorvel.meetups.v1') ?? '', (text) => text.includes('Library café'), 'the stored meetup', timeout);
    await eventually(() => stored(device, 'quorvel.overrides.v1') ?? '', (text) => text.includes('Hall B'), 'the stored change', timeout);
  });
  after(async () => {
    for (const each of running.reverse()) await each.stop();
    await device?.dispose();
    await backend?.stop();
  });

  // A board on the device's home whose clock starts at `time`; it keeps what an earlier board placed.
  async function boardAt(time, viewport = phone) {
    const widgets = await startWidgets(device, { now: monday(time) });
    running.push(widgets);
    const { browser, page } = await openDevice(widgets, viewport);
    running.push(browser);
    return { widgets, browser, page };
  }
  // The board of an earlier test keeps its widgets on the home: each test starts from an empty one.
  async function placeOnly(page, labels) {
    const placed = () => page.evaluate(() => document.querySelectorAll('[aria-label$=" widget"]').length);
    for (let count = await placed(); count > 0; count = await placed()) {
      await page.getByRole('button', { name: 'Remove', exact: true }).first().click();
      await page.waitForFunction((before) => document.querySelectorAll('[aria-label$=" widget"]').length < before, count, { timeout });
    }
    for (const label of labels) await page.getByLabel(label, { exact: true }).click();
    await page.waitForFunction((count) => document.querySelectorAll('[aria-label$=" widget"]').length === count, labels.length, { timeout });
  }
  async function close(board) {
    await board.browser.stop();
    await board.widgets.stop();
  }

  test('Now goes through the day: in class, free, item, day done, calendar done, with its countdown running in the page', async () => {
    const morning = await boardAt('10:15');
    await placeOnly(morning.page, ['Add Now Small', 'Add Now Medium']);
    await showsAll(morning.page, 'Now', 0, ['In class', 'till 11:30', 'Linear Algebra', 'Then · 1h 30m free first', 'Physics']);
    await showsAll(morning.page, 'Now', 1, ['In class', 'After class', '1h 30m free', '11:30 – 13:00', 'Then', 'Physics']);
    // The countdown to 11:30 runs between the widget's entries.
    const countdown = () => morning.page.evaluate(() => document.querySelector('[aria-label="Now widget"] [data-fx="liveDate"]')?.textContent);
    const first = await eventually(countdown, (text) => /^\d+:\d\d:\d\d$/.test(text ?? ''), 'the countdown', timeout);
    assert.match(first, /^1:1[45]:\d\d$/);
    await eventually(countdown, (text) => text !== first, 'the countdown moving on', timeout);
    await keepScreenshot(morning.page, 'now-in-class-phone');
    await close(morning);

    // Physics in the room it moved to for the day; the accepted meetup half an hour before it
    // starts and while it lasts, with the friend who organised it going.
    for (const [time, small, medium] of [
      ['12:00', ['Free now', 'till 13:00', '1h 30m break', 'Next · 13:00', 'Physics'], ['Free now', 'left of 1h 30m free', '11:30 – 13:00', 'Free with you', 'Daz is free too', 'Physics']],
      ['13:30', ['In class', 'till 14:30', 'Physics'], ['In class', 'Physics', '13:00 – 14:30 · Hall B']],
      ['15:15', ['Meetup', '15:30', 'Library café', 'Daz', 'Going'], ['Meetup', 'to go', '15:30–16:30', 'Library café', 'with Daz']],
      ['16:00', ['Meetup now', 'till 16:30', 'Library café', 'Daz', 'Going'], ['Meetup now', 'left', '15:30–16:30', 'with Daz']],
      ['19:00', ['Day done', 'classes done', 'Free since 18:30', 'Tomorrow', '08:15 · Programming'], ["That's all for today", 'Tomorrow: Programming', '08:15 – 09:45']],
    ]) {
      const board = await boardAt(time);
      await board.page.waitForFunction(() => document.querySelectorAll('[aria-label="Now widget"]').length === 2, null, { timeout });
      await showsAll(board.page, 'Now', 0, small);
      await showsAll(board.page, 'Now', 1, medium);
      await keepScreenshot(board.page, `now-${time.replace(':', '')}-phone`);
      assert.deepEqual(await overflowing(board.page), []);
      await close(board);
    }

    // With the calendar focus, once the day's events and the meetup are over: nothing else
    // today, and a look ahead to tomorrow's study group.
    const evening = await boardAt('19:00');
    await evening.page.waitForFunction(() => document.querySelectorAll('[aria-label="Now widget"]').length === 2, null, { timeout });
    for (const family of ['Small', 'Medium']) {
      await evening.page.getByLabel(`Settings of Now ${family}`, { exact: true }).click();
      // The form's choice, not the small widget's label once it shows the calendar.
      await evening.page.locator('[aria-pressed]').filter({ hasText: /^Calendar$/ }).click();
      await evening.page.getByText('Done', { exact: true }).click();
    }
    await showsAll(evening.page, 'Now', 0, ['Calendar', 'Clear', 'today', 'Nothing else planned', 'Study group 2', 'Tomorrow · 17:00']);
    await showsAll(evening.page, 'Now', 1, ['Calendar', 'Nothing else today', 'No events or plans left.', 'Next · Tomorrow', 'Study group 2']);
    await keepScreenshot(evening.page, 'now-calendar-done-phone');
    assert.deepEqual(await overflowing(evening.page), []);
    await close(evening);
  });

  test('Day lists the day, shows it to scale and turns to tomorrow after the last timed item', async () => {
    const morning = await boardAt('10:15');
    await placeOnly(morning.page, ['Add Day Small', 'Add Day Medium', 'Add Day Large']);
    await showsAll(morning.page, 'Day', 0, ['Monday', 'Linear Algebra', 'Physics']);
    await showsAll(morning.page, 'Day', 1, ['Monday', '+3 more', 'Analysis I', 'Linear Algebra']);
    await showsAll(morning.page, 'Day', 2, ['Today', 'Analysis I', 'Linear Algebra', 'Physics', 'Moved', '+2 more', '3 classes · 2 more', '08:15 – 18:30']);
    assert.deepEqual(await overflowing(morning.page), []);
    await keepScreenshot(morning.page, 'day-list-phone');
    // The large widget drawn to scale.
    await morning.page.getByLabel('Settings of Day Large', { exact: true }).click();
    await morning.page.getByText('Timeline', { exact: true }).click();
    await morning.page.getByText('Done', { exact: true }).click();
    await showsAll(morning.page, 'Day', 2, ['Today', 'Linear Algebra', '10:00–11:30']);
    await keepScreenshot(morning.page, 'day-timeline-phone');
    await close(morning);

    // After the study group ends at 18:30 the day is over.
    const evening = await boardAt('18:45');
    await evening.page.waitForFunction(() => document.querySelectorAll('[aria-label="Day widget"]').length === 3, null, { timeout });
    await showsAll(evening.page, 'Day', 0, ['Tomorrow', 'Tuesday', 'Programming']);
    await showsAll(evening.page, 'Day', 1, ['Tomorrow', 'Programming']);
    await showsAll(evening.page, 'Day', 2, ['Tomorrow', 'Programming']);
    await keepScreenshot(evening.page, 'day-tomorrow-phone');
    await close(evening);
  });

  test('Week and Month show the real week and month, and a tap opens the app on the widget\'s page', async () => {
    const board = await boardAt('10:15', wideDesktop);
    await placeOnly(board.page, ['Add Now Small', 'Add Day Medium', 'Add Week Small', 'Add Week Medium', 'Add Week Large', 'Add Month Medium',
      'Add Month Large', 'Add Agenda Large']);
    // The moved Physics is a class like the others, at its own times; the meetup is counted as one.
    await showsAll(board.page, 'Week', 1, ['This week', '15', 'classes', '1 meetup']);
    await showsAll(board.page, 'Week', 2, ['This week', 'Mar 10 – Mar 16', 'in class', '22h 30m', 'meetup']);
    await showsAll(board.page, 'Agenda', 0, ['Agenda', 'Physics', 'Moved', 'Library café', 'Meetup', 'Study group 1']);
    await showsAll(board.page, 'Month', 0, ['March', 'Today', 'Linear Algebra']);
    await showsAll(board.page, 'Month', 1, ['March', '2025', 'Exam', 'Meetup']);
    assert.deepEqual(await overflowing(board.page), []);

    const app = await openDevice(device, phone);
    running.push(app.browser);
    await app.page.waitForFunction(() => document.querySelector('nav [role="tab"]'), null, { timeout });
    for (const [name, index, tab] of [['Week', 0, 'Schedule'], ['Now', 0, 'Today'], ['Month', 0, 'Calendar']]) {
      await widget(board.page, name, index).click({ position: { x: 12, y: 12 } });
      await eventually(() => selectedTab(app.page), (shown) => shown === tab, `the ${tab} tab`, timeout);
    }
    await close(board);
  });

  test('every family at phone and desktop widths in the three rendering modes keeps its texts inside', async () => {
    const board = await boardAt('15:15');
    await placeOnly(board.page, ['Add Now Small', 'Add Now Medium', 'Add Day Small', 'Add Day Medium', 'Add Day Large', 'Add Week Small',
      'Add Week Medium', 'Add Week Large', 'Add Month Medium', 'Add Month Large']);
    await board.browser.stop();
    const problems = [];
    for (const [size, width] of [[phone, 'phone'], [wideDesktop, 'desktop']]) {
      const { browser, page } = await openDevice(board.widgets, size);
      running.push(browser);
      await page.waitForFunction(() => document.querySelectorAll('[aria-label$=" widget"]').length === 10, null, { timeout });
      await showsAll(page, 'Now', 0, ['Meetup', 'Library café']);
      for (const [mode, title] of [['Full colour', 'full'], ['Accented', 'accented'], ['Vibrant', 'vibrant']]) {
        await page.getByText(mode, { exact: true }).click();
        await page.waitForFunction((chosen) => [...document.querySelectorAll('[aria-pressed="true"]')]
          .some((segment) => segment.textContent.trim() === chosen), mode, { timeout });
        await keepScreenshot(page, `planning-${title}-${width}`);
        for (const part of await overflowing(page)) problems.push(`${mode} at ${width}: ${part}`);
      }
      await page.getByText('Full colour', { exact: true }).click();
      await browser.stop();
    }
    assert.deepEqual(problems, []);
    await board.widgets.stop();
  });
});
