// The Today screen in headless Chromium against the real quorvel and backend, on a device
// whose student is signed in with a seeded timetable. On the pinned Monday, 11:00, Analysis
// I ran 08:15–09:45, Linear Algebra runs 10:00–11:30 and Physics comes at 13:00.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const phone = { width: 390, height: 844 };
const now = '2025-03-10T11:00:00Z';

const shows = (page, text) => page.waitForFunction((expected) => shownText().includes(expected), text);
const noSidewaysOverflow = (page) => page.evaluate(() => document.scrollingElement.scrollWidth <= window.innerWidth);
// The elements of the window's root that reach past its left or right edge, unless a box
// inside the window clips them (a sideways scroller, a collapsed label): the page does not
// scroll sideways, so such an element is cut off where the student cannot reach it. The boxes
// as large as the window itself clip at its edges and excuse nothing.
const outsideTheWindow = (page) => page.evaluate(() => {
  const root = document.querySelector('#q-root');
  const inside = ({ left, right }) => left >= -0.5 && right <= window.innerWidth + 0.5;
  const isWindow = ({ left, top, width, height }) =>
    Math.abs(left) < 0.5 && Math.abs(top) < 0.5 && Math.abs(width - window.innerWidth) < 0.5 && Math.abs(height - window.innerHeight) < 0.5;
  const clipped = (element) => {
    for (let box = element.parentElement; box && box !== root; box = box.parentElement) {
      const rect = box.getBoundingClientRect();
      if (getComputedStyle(box).overflowX !== 'visible' && inside(rect) && !isWindow(rect)) return true;
    }
    return false;
  };
  return [...root.querySelectorAll('*')]
    .filter((element) => {
      const rect = element.getBoundingClientRect();
      return rect.width > 0 && !inside(rect) && !clipped(element);
    })
    .map((element) => {
      const { left, width } = element.getBoundingClientRect();
      return `${element.tagName.toLowerCase()}.${[...element.classList].join('.')} at ${Math.round(left)}, ${Math.round(width)} wide: ${element.textContent.slice(0, 40)}`;
    });
});
// The boxes of the first leaf elements of the tab's page whose text is each of `texts` (as
// written, whatever case the page shows them in); null for a text not shown.
const boxesOf = (page, texts) => page.evaluate((wanted) => {
  const leaves = [...document.querySelectorAll('.tab-page *')].filter((element) => element.children.length === 0);
  return wanted.map((text) => {
    const found = leaves.find((element) => element.textContent === text);
    if (!found) return null;
    const { x, y, width, height } = found.getBoundingClientRect();
    return { x, y, width, height };
  });
}, texts);

describe('the today screen', () => {
  let backend;
  let device;
  let opened;
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'tess@example.com', yearOfData: true, now });
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
  });

  test('at a phone width the next-class card counts down the class and the timeline lists the day with its gaps', async () => {
    opened = await openDevice(device, phone);
    const { page } = opened;
    await shows(page, 'In class');
    await shows(page, 'Ends at 11:30');
    // The timeline may come a frame after the card on a loaded machine.
    await page.waitForFunction(() => ['08:15Analysis I', '10:00Linear Algebra', '13:00Physics']
      .every((start) => [...document.querySelectorAll('.tab-page button')].some((button) => button.textContent.startsWith(start))));
    const rows = await page.$$eval('.tab-page button', (buttons) => buttons.map((button) => button.textContent));
    const order = ['08:15Analysis I', '10:00Linear Algebra', '13:00Physics'].map((start) => rows.findIndex((row) => row.startsWith(start)));
    assert.ok(order.every((index) => index >= 0), `every class of the day has its row: ${rows.join(' | ')}`);
    assert.deepEqual([...order].sort((a, b) => a - b), order, 'the rows are in time order');
    // A gap row for the 90 minutes before Physics, none for the 15 between the first two classes.
    await shows(page, '1h 30m free');
    await shows(page, '11:30 \u2013 13:00');
    assert.equal(await page.locator('text=09:45 \u2013 10:00').count(), 0);
    assert.deepEqual(await outsideTheWindow(page), [], 'every element stays within the 390 px window');
  });

  test('a tap on a class row opens its editor, and the sheet closes again', async () => {
    const { page } = opened;
    await page.locator('.tab-page button', { hasText: 'Physics' }).last().click();
    await shows(page, 'Edit class');
    assert.ok(await page.$$eval('input', (fields) => fields.some((field) => field.value === 'Physics')), 'the editor holds the class');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !shownText().includes('Edit class'));
  });

  test('at 1280 wide the dashboard stands beside the main column, and below 792 under it', async () => {
    const { page } = opened;
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.waitForSelector('nav.sidebar');
    await shows(page, 'Pending');
    const [card, pending] = await boxesOf(page, ['In class', 'Pending']);
    assert.ok(pending.x >= card.x + card.width, `the side column is to the right: ${JSON.stringify({ card, pending })}`);
    assert.ok(pending.y < card.y + card.height, 'and level with the main column');
    assert.ok(await noSidewaysOverflow(page));

    // Wider than tall, so still the desktop layout, but too narrow for two columns.
    await page.setViewportSize({ width: 1000, height: 700 });
    await page.waitForFunction(() => {
      const leaves = [...document.querySelectorAll('.tab-page *')].filter((element) => element.children.length === 0);
      const [card, pending] = ['In class', 'Pending'].map((text) => leaves.find((element) => element.textContent === text));
      return card && pending && pending.getBoundingClientRect().top >= card.getBoundingClientRect().bottom;
    });
    assert.equal(await page.locator('nav.sidebar').count(), 1, 'still the desktop layout');
    assert.ok(await noSidewaysOverflow(page));
  });
});
