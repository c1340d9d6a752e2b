// The planner's dated changes in headless Chromium against the real quorvel and backend,
// on two devices of one student: one day of a class skipped and restored, and moved to
// another time and put back, from the calendar's occurrence sheet; an event over two days
// and an all-day event made and edited; a stretch of days without class; and the term's
// first day. Each shows in the calendar and on Today, lands in the backend's tables and
// reaches the second device without a reload.
import assert from 'node:assert/strict';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const desktop = { width: 1200, height: 800 };
// Monday 10 March 2025, before the day's classes.
const now = '2025-03-10T11:00:00Z';
const student = 'noor@example.com';
const monday = 'Monday, March 10';

const byLabel = (label) => `[aria-label="${label}"]`;
const openTab = async (page, tab) => {
  await page.click(`nav [role="tab"][data-value="${tab}"]`);
  await page.locator(`nav [role="tab"][data-value="${tab}"][aria-selected="true"]`).waitFor();
};
// The rows of the tab's page that start with a clock time or "All day" (Today's timeline,
// the calendar's agenda), as their texts.
const timedRows = (page) => page.$$eval('.tab-page button', (buttons) => buttons.map((button) => button.textContent)
  .filter((text) => /^(\d\d:\d\d|All day)/.test(text)));

// Waits until `check` holds, asking again after each short pause; fails with `what`.
async function eventually(what, check) {
  let last;
  for (let tries = 0; tries < 300; tries += 1) {
    last = await check();
    if (last === true) return;
    await sleep(100);
  }
  assert.fail(`${what} (last seen: ${JSON.stringify(last)})`);
}
// Waits until the rows of `tab` on `page` are `wanted` (a list of row beginnings, in order).
async function rowsAre(page, tab, wanted) {
  await openTab(page, tab);
  await eventually(`the ${tab} rows start with ${wanted.join(', ')}`, async () => {
    const rows = await timedRows(page);
    return (rows.length === wanted.length && wanted.every((start, index) => rows[index].startsWith(start))) || rows;
  });
}

async function setTime(page, field, time) {
  const [hour, minute] = time.split(':');
  const boxes = page.locator(`.row:has(> .h > span.t:text-is("${field}")) input.tf`);
  await boxes.nth(0).fill(hour);
  await boxes.nth(1).fill(minute);
  await page.keyboard.press('Tab');
}
const dateField = (page, label) => page.locator(`span.dp-label:text-is("${label}") + input[type="date"]`);
// Clicks a switch and waits until it shows the state asked for.
async function turn(page, label, on) {
  const box = page.getByRole('switch', { name: label, exact: true });
  if ((await box.isChecked()) !== on) await box.click();
  await eventually(`"${label}" is ${on ? 'on' : 'off'}`, async () => (await box.isChecked()) === on);
}
const save = (page) => page.getByRole('button', { name: 'Save', exact: true }).click();

// The calendar's agenda row of a class or event, by the start of its text.
const agendaRow = (page, start) => page.locator('.tab-page button').filter({ hasText: new RegExp(`^${start}`) }).first();
// The occurrence sheet of the row, open once its explanation shows.
async function openOccurrence(page, start, explanation) {
  await openTab(page, 'calendar');
  await agendaRow(page, start).click();
  await page.getByText(explanation, { exact: true }).waitFor();
}
async function closeSheet(page, text) {
  await page.keyboard.press('Escape');
  await page.getByText(text, { exact: true }).waitFor({ state: 'detached' });
}
// The plan settings sheet, from the profile's calendar section while the term is not complete.
async function openPlanSettings(page) {
  await openTab(page, 'profile');
  await page.getByText('Set schedule dates', { exact: true }).click();
  await page.getByText('Your schedule runs', { exact: true }).waitFor();
}

describe('dated changes to the plan on two devices of one student', () => {
  let backend;
  let devices = [];
  const opened = [];
  let page;
  let other;
  before(async () => {
    backend = await startBackend();
    devices = [await startDevice(backend, { signedInAs: student, now }), await startDevice(backend, { signedInAs: student, now })];
    for (const device of devices) opened.push(await openDevice(device, desktop));
    [page, other] = opened.map((each) => each.page);
    // Two classes today, so Today keeps showing today when one of them is off.
    await openTab(page, 'schedule');
    for (const [subject, start, end] of [['Statistics', '14:00', '15:30'], ['Economics', '16:00', '17:00']]) {
      await page.getByRole('button', { name: 'New class', exact: true }).or(page.getByText('Add a class')).first().click();
      await page.locator(`${byLabel('Subject')} input`).fill(subject);
      await setTime(page, 'Start', start);
      await setTime(page, 'End', end);
      await save(page);
      await page.locator(`.tab-page button${byLabel(`${subject}, Monday ${start} to ${end}`)}`).waitFor();
    }
    await rowsAre(other, 'today', ['14:00Statistics', '16:00Economics']);
  });
  after(async () => {
    for (const { browser } of opened) await browser.stop();
    for (const device of devices) await device.dispose();
    await backend?.stop();
  });
  const overrides = () => backend.rows(`select kind, date, coalesce(start_time::text, ''), coalesce(end_time::text, '')
    from class_overrides order by date`);
  const tableIs = async (what, read, wanted) => eventually(what, async () => {
    const rows = await read();
    return JSON.stringify(rows) === JSON.stringify(wanted) || rows;
  });

  test('a class skipped for one day leaves that day everywhere, and restoring it brings it back', async () => {
    await openOccurrence(page, '14:00Statistics', `Only ${monday}. Your weekly schedule stays the same.`);
    await page.getByRole('button', { name: "I'm not going this day", exact: true }).click();
    // The open sheet follows the change.
    await page.getByText(`You marked this class as skipped on ${monday}.`, { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Restore this class', exact: true }).waitFor();
    await tableIs('the skip is stored', overrides, [['skipped', '2025-03-10', '', '']]);
    await closeSheet(page, 'Restore this class');
    await agendaRow(page, '14:00StatisticsSkipped').waitFor();
    await rowsAre(other, 'today', ['16:00Economics']);

    await openOccurrence(page, '14:00Statistics', `You marked this class as skipped on ${monday}.`);
    await page.getByRole('button', { name: 'Restore this class', exact: true }).click();
    await page.getByText(`Only ${monday}. Your weekly schedule stays the same.`, { exact: true }).waitFor();
    await tableIs('the skip is gone', overrides, []);
    await closeSheet(page, "I'm not going this day");
    await rowsAre(other, 'today', ['14:00Statistics', '16:00Economics']);
  });

  test('one day of a class moved to another time shows as changed, and goes back to the usual time', async () => {
    await openOccurrence(page, '14:00Statistics', `Only ${monday}. Your weekly schedule stays the same.`);
    await page.getByRole('button', { name: 'Change this day only', exact: true }).click();
    await page.getByText('Only this day changes. Your weekly schedule stays the same.', { exact: true }).waitFor();
    await setTime(page, 'Start', '17:30');
    await setTime(page, 'End', '18:30');
    await save(page);
    await tableIs('the change is stored', overrides, [['modified', '2025-03-10', '17:30:00', '18:30:00']]);
    await rowsAre(page, 'today', ['16:00Economics', '17:30Statistics']);
    await rowsAre(other, 'today', ['16:00Economics', '17:30Statistics']);

    await openOccurrence(page, '17:30Statistics', `Changed for ${monday} only. Your weekly schedule stays the same.`);
    await page.getByRole('button', { name: 'Back to the usual time', exact: true }).click();
    await page.getByText(`Only ${monday}. Your weekly schedule stays the same.`, { exact: true }).waitFor();
    await tableIs('the change is gone', overrides, []);
    await closeSheet(page, "I'm not going this day");
    await rowsAre(other, 'today', ['14:00Statistics', '16:00Economics']);
  });

  test('an event over two days and an all-day event show on their days, and an edit reaches both devices', async () => {
    const events = () => backend.rows('select title, date, start_time, end_time, span_days from calendar_events order by date');
    await openTab(page, 'calendar');
    await page.locator(`.tab-page ${byLabel('New event')}`).first().click();
    await page.getByText('New event', { exact: true }).first().waitFor();
    await page.locator(`${byLabel('Title')} input`).fill('Field trip');
    await dateField(page, 'Starts').fill('2025-03-11');
    await dateField(page, 'Ends').fill('2025-03-12');
    await setTime(page, 'Start time', '09:00');
    await setTime(page, 'End time', '17:00');
    await save(page);
    await page.locator(`${byLabel('Title')} input`).waitFor({ state: 'detached' });

    await page.locator(`.tab-page ${byLabel('New event')}`).first().click();
    await page.locator(`${byLabel('Title')} input`).fill('Open day');
    await turn(page, 'All day', true);
    await save(page);
    await page.locator(`${byLabel('Title')} input`).waitFor({ state: 'detached' });
    await tableIs('both events are stored', events, [
      ['Open day', '2025-03-10', '00:00:00', '23:59:00', '0'],
      ['Field trip', '2025-03-11', '09:00:00', '17:00:00', '1'],
    ]);
    await rowsAre(other, 'today', ['00:00Open day', '14:00Statistics', '16:00Economics']);
    // The two-day event is on both of its days in the month, on the second device too: from
    // its start time on the first, from midnight on the last.
    for (const [day, row] of [['Tuesday, March 11', '09:00Field trip'], ['Wednesday, March 12', '00:00Field trip']]) {
      await openTab(other, 'calendar');
      await other.click(`.tab-page button${byLabel(day)}`);
      await agendaRow(other, row).waitFor();
    }

    await openOccurrence(page, '00:00Open day', `One-off event on ${monday}.`);
    await page.getByRole('button', { name: 'Edit event', exact: true }).click();
    await page.locator(`${byLabel('Title')} input`).fill('Open day at the faculty');
    await save(page);
    await tableIs('the edit is stored', async () => (await events()).map(([title]) => title), ['Open day at the faculty', 'Field trip']);
    await rowsAre(other, 'today', ['00:00Open day at the faculty', '14:00Statistics', '16:00Economics']);
  });

  test('days without class empty their classes, not their events, until the stretch is removed', async () => {
    const ranges = () => backend.rows('select label, start_date, end_date from day_off_ranges');
    await openPlanSettings(page);
    await page.locator(`${byLabel('Name')} input`).fill('Reading week');
    await dateField(page, 'From').fill('2025-03-10');
    await dateField(page, 'To').fill('2025-03-14');
    await page.getByRole('button', { name: 'Add days without class' }).click();
    await page.locator(byLabel('Remove Reading week')).waitFor();
    await tableIs('the stretch is stored', ranges, [['Reading week', '2025-03-10', '2025-03-14']]);
    await closeSheet(page, 'Your schedule runs');
    await rowsAre(other, 'today', ['00:00Open day at the faculty']);
    await openOccurrence(page, '14:00Statistics', `No class on ${monday} (Reading week).`);
    await closeSheet(page, 'Manage days without class');

    await openPlanSettings(page);
    await page.click(byLabel('Remove Reading week'));
    await tableIs('the stretch is gone', ranges, []);
    await closeSheet(page, 'Your schedule runs');
    await rowsAre(other, 'today', ['00:00Open day at the faculty', '14:00Statistics', '16:00Economics']);
  });

  test('a term that starts next week takes this week\'s classes away, and without a first day they are back', async () => {
    const term = () => backend.rows("select coalesce(start_date::text, ''), coalesce(end_date::text, '') from schedule_terms");
    await openPlanSettings(page);
    await turn(page, 'Starts on', true);
    await dateField(page, 'First day').fill('2025-03-17');
    await tableIs('the term is stored', term, [['2025-03-17', '']]);
    await closeSheet(page, 'Your schedule runs');
    await rowsAre(other, 'today', ['00:00Open day at the faculty']);
    // The month has only the event on this Monday (the spoken summary counts events as
    // classes) and both classes on the next.
    await openTab(other, 'calendar');
    await eventually('the calendar shows the classes from the term on', async () => {
      const summaries = await Promise.all(['Monday, March 10', 'Monday, March 17'].map((day) => other
        .locator(`.tab-page button${byLabel(day)}`).first().getAttribute('aria-valuetext')));
      return (summaries[0] === '1 class' && summaries[1] === '2 classes') || summaries;
    });

    await openPlanSettings(page);
    await turn(page, 'Starts on', false);
    // A term with neither day is no term: the backend keeps no row for it.
    await tableIs('the term is gone', term, []);
    await closeSheet(page, 'Your schedule runs');
    await rowsAre(other, 'today', ['00:00Open day at the faculty', '14:00Statistics', '16:00Economics']);
  });
});
