// The device calendar in headless Chromium against the real quorvel and backend: the
// calendar tab's banner asks for access in the page; refused, the toast leads to the
// calendar's settings page, where access is granted; then the events of a calendar folder
// another program wrote show in the month grid and the day's agenda next to the classes,
// and an event that program adds later shows without a reload; the calendars sheet of the
// profile turns that calendar off again, and groups the calendars by their account, with
// birthdays and subscribed calendars off until chosen.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const desktop = { width: 1200, height: 800 };
// Monday 10 March 2025, 12:00 in Berlin.
const now = '2025-03-10T11:00:00Z';

const openTab = (page, tab) => page.click(`nav [role="tab"][data-value="${tab}"]`);
const shows = (page, text) => page.waitForFunction((expected) => shownText().includes(expected), text);
const showsNot = (page, text) => page.waitForFunction((expected) => !shownText().includes(expected), text);
const byLabel = (label) => `[aria-label="${label}"]`;
// What a day's cell of the month grid tells of its entries.
const cellSummary = (page, day) => page.locator(`.tab-page button${byLabel(day)}`).first().getAttribute('aria-valuetext');
// The wall-clock time of an instant where quorvel runs, which is where this test runs.
const localTime = (instant) => new Date(instant).toLocaleTimeString('en-GB', { hour: '2-digit', minute: '2-digit', hour12: false });

// One calendar folder as calendar programs write it: its name and colour files, and one
// `.ics` file per event; `about` adds the account it is synced for (`source`) and its kind
// (`type`).
function writeCalendar(root, folder, title, events, about = {}) {
  const calendar = join(root, folder);
  mkdirSync(calendar, { recursive: true });
  writeFileSync(join(calendar, 'displayname'), title);
  writeFileSync(join(calendar, 'color'), '#2E8B57');
  for (const [name, text] of Object.entries(about)) writeFileSync(join(calendar, name), text);
  for (const [uid, lines] of Object.entries(events))
    writeFileSync(join(calendar, `${uid}.ics`), ['BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Fixture//EN', 'BEGIN:VEVENT',
      `UID:${uid}`, 'DTSTAMP:20250301T090000Z', ...lines, 'END:VEVENT', 'END:VCALENDAR', ''].join('\r\n'));
}

// Presses "Settings" in the access toast. The toast stays 4 s, and under load the press can
// come after it went: then the profile's switch asks again, which shows the toast anew.
async function openCalendarSettings(page) {
  const settingsPage = page.getByRole('switch', { name: 'Full Calendar Access', exact: true });
  for (let attempt = 1; ; attempt++) {
    try {
      await page.getByRole('button', { name: 'Settings', exact: true }).click({ timeout: 3000 });
      await settingsPage.waitFor({ timeout: 5000 });
      return;
    } catch (error) {
      if (await settingsPage.count()) return;
      if (attempt === 5) throw error;
    }
    await openTab(page, 'profile');
    await page.getByRole('switch', { name: 'Show Apple Calendar events', exact: true }).click();
  }
}

describe('the device calendar beside the planner', () => {
  let backend;
  let device;
  let opened;
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'iris@example.com', now });
    writeCalendar(device.calendars, 'personal', 'Personal', {
      // Today, in UTC as the file keeps it.
      dentist: ['SUMMARY:Dentist appointment', 'DTSTART:20250310T140000Z', 'DTEND:20250310T150000Z', 'LOCATION:Main Street 4'],
    });
    opened = await openDevice(device, desktop);
    // One class, so the calendar has a month to show rather than its empty state.
    const { page } = opened;
    await openTab(page, 'schedule');
    await page.getByText('Add a class').click();
    await page.locator(`${byLabel('Subject')} input`).fill('Statistics');
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.locator(`.tab-page button${byLabel('Statistics, Monday 10:00 to 11:00')}`).waitFor();
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
  });

  test('"Show" asks for access in the page; after "Don\u2019t Allow" the toast\'s "Settings" opens the calendar\'s settings page, where access is turned on, and then the calendar shows the folder\'s event', async () => {
    const { page } = opened;
    await openTab(page, 'calendar');
    await shows(page, 'See your Apple Calendar here');
    // Nothing of the device calendar is read before the student allows it.
    assert.equal(await page.evaluate(() => shownText().includes('Dentist appointment')), false);
    await page.getByRole('button', { name: 'Show', exact: true }).click();
    const prompt = page.locator('[role="alertdialog"]');
    await prompt.getByText('\u201CQuorvel\u201D Would Like Full Access to Your Calendar').waitFor();
    await prompt.getByText('Don\u2019t Allow', { exact: true }).click();
    await prompt.waitFor({ state: 'detached' });
    // Refused, the banner goes (denied access hides it) and the toast tells the way back.
    await showsNot(page, 'See your Apple Calendar here');
    await openCalendarSettings(page);

    const access = page.getByRole('switch', { name: 'Full Calendar Access', exact: true });
    assert.equal(await access.isChecked(), false);
    await access.click();
    await page.waitForFunction((input) => input.checked, await access.elementHandle());
    await page.getByText('Done', { exact: true }).click();
    await access.waitFor({ state: 'detached' });

    // Back in the app the access is read again: the banner offers the calendar once more,
    // and "Show" now turns it on without a prompt.
    await openTab(page, 'calendar');
    await shows(page, 'See your Apple Calendar here');
    await page.getByRole('button', { name: 'Show', exact: true }).click();
    await showsNot(page, 'See your Apple Calendar here');
    assert.equal(await prompt.count(), 0);
    // Today's agenda lists it at its local hour, and today's cell counts it.
    await page.locator(`.tab-page ${byLabel(`Dentist appointment, ${localTime('2025-03-10T14:00:00Z')}, from Personal`)}`).waitFor();
    assert.equal(await cellSummary(page, 'Monday, March 10'), '1 class, 1 from Apple Calendar');
  });

  test('an event another program adds to the folder shows on its day without a reload', async () => {
    const { page } = opened;
    writeCalendar(device.calendars, 'personal', 'Personal', {
      'sports-day': ['SUMMARY:Sports day', 'DTSTART;VALUE=DATE:20250312', 'DTEND;VALUE=DATE:20250313'],
    });
    await page.waitForFunction((cell) => document.querySelector(cell)?.getAttribute('aria-valuetext')?.endsWith('1 from Apple Calendar'),
      `.tab-page button${byLabel('Wednesday, March 12')}`);
    await page.click(`.tab-page button${byLabel('Wednesday, March 12')}`);
    await page.locator(`.tab-page ${byLabel('Sports day, All day, from Personal')}`).waitFor();
  });

  test('the calendars sheet turns the calendar off, and its events leave the calendar', async () => {
    const { page } = opened;
    await openTab(page, 'profile');
    const choose = page.locator('button', { hasText: 'Choose calendars' });
    await choose.getByText('1 of 1', { exact: true }).waitFor();
    await choose.click();
    const personal = page.getByRole('switch', { name: 'Personal', exact: true });
    assert.equal(await personal.isChecked(), true);
    await personal.click();
    // The sheet's row of the calendar, by its folder's name.
    await page.waitForFunction(() => document.querySelector('.tg[data-id$="#personal"] input[role="switch"]')?.checked === false);
    await page.keyboard.press('Escape');
    await choose.getByText('0 of 1', { exact: true }).waitFor();

    await openTab(page, 'calendar');
    await page.click(`.tab-page button${byLabel('Monday, March 10')}`);
    await page.waitForFunction((cell) => document.querySelector(cell)?.getAttribute('aria-valuetext') === '1 class',
      `.tab-page button${byLabel('Monday, March 10')}`);
    await showsNot(page, 'Dentist appointment');
    await showsNot(page, 'Sports day');
  });

  test('the calendars sheet has a section per account; a birthday and a subscribed calendar start off, and their events stay out until chosen', async () => {
    const { page } = opened;
    writeCalendar(device.calendars, 'team', 'Team', {
      standup: ['SUMMARY:Team standup', 'DTSTART:20250310T070000Z', 'DTEND:20250310T073000Z'],
    }, { source: 'Uni' });
    writeCalendar(device.calendars, 'holidays', 'Holidays', {
      fair: ['SUMMARY:Spring fair', 'DTSTART:20250310T160000Z', 'DTEND:20250310T170000Z'],
    }, { source: 'Uni', type: 'subscription' });
    writeCalendar(device.calendars, 'birthdays', 'Birthdays', {
      ana: ['SUMMARY:Ana’s birthday', 'DTSTART;VALUE=DATE:20250310', 'DTEND;VALUE=DATE:20250311'],
    }, { type: 'birthdays' });
    await openTab(page, 'profile');
    const choose = page.locator('button', { hasText: 'Choose calendars' });
    // Personal was turned off above; of the new ones only Team starts on.
    await choose.getByText('1 of 4', { exact: true }).waitFor();
    await choose.click();
    const toggle = (name) => page.getByRole('switch', { name, exact: true });
    await toggle('Team').waitFor();
    // Measured once the sheet has come to rest.
    await page.waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== 'running'));
    const top = async (text) => (await page.locator('.pres-sheet').getByText(text, { exact: true }).first().boundingBox()).y;
    const order = ['On My Computer', 'Birthdays', 'Personal', 'Uni', 'Holidays', 'Team'];
    const tops = [];
    for (const text of order) tops.push(await top(text));
    assert.deepEqual([...tops].sort((a, b) => a - b), tops, `the sheet lists ${order.join(', ')} from the top`);
    assert.deepEqual(await Promise.all(['Birthdays', 'Personal', 'Holidays', 'Team'].map((name) => toggle(name).isChecked())),
      [false, false, false, true]);
    const shots = process.env.QUORVEL_SHOTS ?? '/tmp';
    for (const [name, viewport] of [['desktop', { width: 1440, height: 900 }], ['phone', { width: 390, height: 844 }]]) {
      await page.setViewportSize(viewport);
      await toggle('Team').waitFor();
      await page.screenshot({ path: `${shots}/calendars-sheet-${name}.png` });
    }
    await page.setViewportSize(desktop);
    await page.keyboard.press('Escape');

    await openTab(page, 'calendar');
    await page.waitForFunction((cell) => document.querySelector(cell)?.getAttribute('aria-valuetext') === '1 class, 1 from Apple Calendar',
      `.tab-page button${byLabel('Monday, March 10')}`);
    await page.locator(`.tab-page ${byLabel(`Team standup, ${localTime('2025-03-10T07:00:00Z')}, from Team`)}`).waitFor();
    await showsNot(page, 'Ana’s birthday');
    await showsNot(page, 'Spring fair');

    // Chosen in the sheet, the birthday shows; the choice is the student's from then on.
    await openTab(page, 'profile');
    await choose.click();
    await toggle('Birthdays').click();
    await page.waitForFunction(() => document.querySelector('.tg[data-id$="#birthdays"] input[role="switch"]')?.checked === true);
    await page.keyboard.press('Escape');
    await choose.getByText('2 of 4', { exact: true }).waitFor();
    await openTab(page, 'calendar');
    await page.locator(`.tab-page ${byLabel('Ana’s birthday, All day, from Birthdays')}`).waitFor();
    await showsNot(page, 'Spring fair');
  });
});
