// The calendar tab in headless Chromium against the real quorvel and backend, on a device
// whose student is signed in with a seeded timetable: moving between months with the
// header's previous and next, the title back to today, and a swipe; and a day's classes
// cancelled and restored from the agenda, as the calendar and the Today tab show them.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const desktop = { width: 1200, height: 800 };
// Monday 10 March 2025, 12:00 in Berlin.
const now = '2025-03-10T11:00:00Z';

const byLabel = (label) => `[aria-label="${label}"]`;
// The leaf element of the tab's page whose text is exactly `text`.
const leaf = (page, text) => page.locator('.tab-page *:not(:has(*))', { hasText: new RegExp(`^${text}$`) }).first();
const openTab = (page, tab) => page.click(`nav [role="tab"][data-value="${tab}"]`);

// A drag with the mouse across the page from the middle of `from`, `dx` points sideways.
async function swipe(page, from, dx, dy = 0) {
  const box = await from.boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let step = 1; step <= 8; step += 1) await page.mouse.move(x + (dx * step) / 8, y + (dy * step) / 8);
  await page.mouse.up();
}

describe('the calendar tab', () => {
  let backend;
  let device;
  let opened;
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'cleo@example.com', yearOfData: true, now });
    opened = await openDevice(device, desktop);
    await openTab(opened.page, 'calendar');
    await leaf(opened.page, 'March 2025').waitFor();
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
  });

  test('previous and next move a month, the title goes back to today, and an 80 pt swipe moves one month', async () => {
    const { page } = opened;
    await page.click(byLabel('Next month'));
    await leaf(page, 'April 2025').waitFor();
    await page.click(byLabel('Previous month'));
    await leaf(page, 'March 2025').waitFor();
    await page.click(byLabel('Previous month'));
    await leaf(page, 'February 2025').waitFor();
    await leaf(page, 'February 2025').click();
    await leaf(page, 'March 2025').waitFor();

    await swipe(page, page.locator(byLabel('Wednesday, March 12')), -80);
    await leaf(page, 'April 2025').waitFor();
    await swipe(page, page.locator(byLabel('Wednesday, April 16')), 80);
    await leaf(page, 'March 2025').waitFor();
  });

  test("cancelling today's classes empties the day in the calendar and on Today, and restoring brings them back", async () => {
    const { page } = opened;
    const todayRow = () => page.waitForFunction(() => [...document.querySelectorAll('.tab-page button')]
      .some((row) => row.textContent.startsWith('10:00Linear Algebra')));
    const noTodayRow = () => page.waitForFunction(() => ![...document.querySelectorAll('.tab-page button')]
      .some((row) => row.textContent.startsWith('10:00Linear Algebra')));
    await page.locator('.tab-page button', { hasText: 'Linear Algebra' }).first().waitFor();
    await page.locator(byLabel("Cancel this day's classes")).first().click();
    await page.locator(byLabel("Restore this day's classes")).first().waitFor();
    await page.locator('.tab-page button', { hasText: 'No class' }).first().waitFor();
    await openTab(page, 'today');
    await page.locator('nav [role="tab"][data-value="today"][aria-selected="true"]').waitFor();
    await noTodayRow();

    await openTab(page, 'calendar');
    await page.locator(byLabel("Restore this day's classes")).first().click();
    await page.locator(byLabel("Cancel this day's classes")).first().waitFor();
    await page.waitForFunction(() => ![...document.querySelectorAll('.tab-page button')].some((row) => row.textContent.includes('No class')));
    await openTab(page, 'today');
    await todayRow();
  });
});
