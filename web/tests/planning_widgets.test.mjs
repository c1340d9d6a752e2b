// The Agenda, Shortcuts and Day dial widgets on the widget board in headless Chromium,
// against quorvel-widgets on a home with a full timetable and a year of events: each is
// placed in every family it supports and shows the student's day, a tap on a row, a tile
// or the widget opens the app on its route (the route waits for the app in the shared
// suite, as no app runs), and each family is drawn at phone and desktop widths in the
// three rendering modes.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice, startWidgets } from './app_harness.mjs';
import { eventually, waitForText } from './page_waits.mjs';

const timeout = 60_000;
const phone = { width: 390, height: 844 };
const wideDesktop = { width: 1440, height: 900 };
// A Monday in the middle of its first class (08:15 to 09:45).
const now = '2025-03-10T09:00:00Z';

const placements = ['Add Agenda Medium', 'Add Agenda Large', 'Add Shortcuts Small', 'Add Shortcuts Medium', 'Add Shortcuts Large',
  'Add Day dial Large'];

// A value of the home's shared suite as its text, or undefined.
function stored(device, key) {
  const folder = join(device.home, 'defaults');
  const file = readdirSync(folder).find((name) => name.endsWith('.json'));
  const entry = JSON.parse(readFileSync(join(folder, file), 'utf8'))[key];
  if (entry === undefined) return undefined;
  return entry.data !== undefined ? Buffer.from(entry.data, 'base64').toString('utf8') : entry;
}
// The route left for the app, without the scheme.
const pendingRoute = (device) => stored(device, 'quorvel.pendingroute.v1')?.dictionary?.route;

async function keepScreenshot(page, name) {
  if (process.env.QUORVEL_SCREENSHOTS) await page.screenshot({ path: `${process.env.QUORVEL_SCREENSHOTS}/${name}.png`, fullPage: true });
}

// The texts of the n-th placed widget of a kind, in document order.
const textsOf = (page, kind, index = 0) => page.getByLabel(`${kind} widget`, { exact: true }).nth(index)
  .evaluate((widget) => [...widget.querySelectorAll('.t')].map((text) => text.textContent));

// Parts of a widget that stick out of it: the texts and shapes whose boxes leave the widget's box.
const overflowing = (page) => page.evaluate(() => [...document.querySelectorAll('[aria-label$=" widget"]')].flatMap((widget) => {
  const box = widget.getBoundingClientRect();
  return [...widget.querySelectorAll('.t, svg')].filter((part) => {
    const own = part.getBoundingClientRect();
    return own.width > 0 && (own.left < box.left - 1 || own.right > box.right + 1 || own.top < box.top - 1 || own.bottom > box.bottom + 1);
  }).map((part) => `${widget.getAttribute('aria-label')}: ${part.textContent || part.tagName}`);
}));

describe('the planning widgets on the board', () => {
  let backend;
  let device;
  let widgets;
  const running = [];
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { yearOfData: true, now });
    running.push({ stop: () => device.dispose() });
    widgets = await startWidgets(device, { now });
    running.push(widgets);
  });
  after(async () => {
    for (const each of running.reverse()) await each.stop();
    await backend?.stop();
  });

  test('each widget in each of its families shows the day, and a tap opens the app on its route', async () => {
    const { browser, page } = await openDevice(widgets, phone);
    running.push(browser);
    for (const label of placements) await page.getByLabel(label, { exact: true }).click();
    await page.waitForFunction((count) => document.querySelectorAll('[aria-label$=" widget"]').length === count, placements.length,
      { timeout });
    await waitForText(page, 'In class', timeout);

    // The Agenda lists the rest of today with the study group at 17:00, and counts the days ahead.
    const agendaMedium = await textsOf(page, 'Agenda', 0);
    assert.ok(agendaMedium.includes('Agenda'), agendaMedium.join(' | '));
    assert.ok(agendaMedium.some((text) => /^\+\d+ more$/.test(text)), agendaMedium.join(' | '));
    const agendaLarge = await textsOf(page, 'Agenda', 1);
    assert.ok(agendaLarge.some((text) => /^\d+ in the next 7 days$/.test(text)), agendaLarge.join(' | '));
    assert.ok(agendaLarge.includes('Study group 1'), agendaLarge.join(' | '));

    // Shortcuts: four tiles in the small family, the strip of the class in progress over four in the
    // medium one, the now card, the next item and eight tiles in the large one.
    const small = await textsOf(page, 'Shortcuts', 0);
    assert.deepEqual(small, ['Snap event', 'Meet up', 'My code', 'Show card']);
    const medium = await textsOf(page, 'Shortcuts', 1);
    assert.ok(medium.includes('In class'), medium.join(' | '));
    const large = await textsOf(page, 'Shortcuts', 2);
    for (const text of ['In class', 'left', 'Next', 'Later today']) assert.ok(large.includes(text), `${text}: ${large.join(' | ')}`);
    // The tiles of a row share its width equally, and a long label shrinks into its tile's share.
    for (const index of [0, 1, 2]) {
      const rows = await page.getByLabel('Shortcuts widget', { exact: true }).nth(index).evaluate((widget) => {
        const tiles = [...widget.querySelectorAll('a[href^="quorvel://do/"]')];
        return [...new Set(tiles.map((tile) => tile.parentElement))].map((row) => [...row.children].map((link) => {
          const label = link.querySelector('.t');
          return { width: link.getBoundingClientRect().width, label: label.textContent, labelWidth: label.scrollWidth,
            size: parseFloat(getComputedStyle(label).fontSize) };
        }));
      });
      assert.ok(rows.length >= 1, `rows of tiles: ${JSON.stringify(rows)}`);
      for (const tiles of rows) {
        const widths = tiles.map((tile) => tile.width);
        assert.ok(Math.max(...widths) - Math.min(...widths) < 1, `tile widths ${widths.join(', ')}`);
        for (const tile of tiles) assert.ok(tile.labelWidth <= tile.width + 0.5 && tile.size >= 15 * 0.7 - 0.01, JSON.stringify(tile));
      }
    }

    // The Day dial: the class in progress in the middle of the face, the next class and the friends panel below.
    const dial = await textsOf(page, 'Day dial');
    for (const text of ['12', '3', '6', '9', 'In class', 'Analysis I', 'until 09:45', 'Up next · 10:00', 'Linear Algebra', 'With friends',
      'Invite a friend']) {
      assert.ok(dial.includes(text), `${text}: ${dial.join(' | ')}`);
    }

    // Around the edge: the same face drawn on a track along the widget's edge, ticks and labels inside it.
    await page.getByLabel('Settings of Day dial Large', { exact: true }).click();
    await page.getByText('Around the edge', { exact: true }).click();
    await page.getByText('Done', { exact: true }).click();
    // The track, its class arcs and the free runs are paths along the edge; the round face has none.
    const edgePaths = () => page.getByLabel('Day dial widget', { exact: true }).evaluate((widget) => widget.querySelectorAll('svg path').length);
    await eventually(edgePaths, (count) => count >= 5, 'the paths of the edge face', timeout);
    const dialTexts = await textsOf(page, 'Day dial');
    for (const text of ['12', '3', '6', '9', 'In class', 'Up next · 10:00']) assert.ok(dialTexts.includes(text), `${text}: ${dialTexts.join(' | ')}`);
    await page.getByLabel('Day dial widget', { exact: true }).scrollIntoViewIfNeeded();
    await keepScreenshot(page, 'planning-widgets-day-dial-edge');

    // Taps: a row of the Agenda opens its day, a tile its action, the dial its deep link. With the app
    // stopped, each route waits in the suite for the app.
    await device.stop();
    await page.getByLabel('Agenda widget', { exact: true }).nth(1).getByText('Study group 1', { exact: true }).click();
    await eventually(() => pendingRoute(device), (route) => route === 'calendar/2025-03-10', 'the agenda row\'s route', timeout);
    await page.getByLabel('Shortcuts widget', { exact: true }).first().getByText('Snap event', { exact: true }).click();
    await eventually(() => pendingRoute(device), (route) => route === 'do/scan-event', 'the tile\'s route', timeout);
    await page.getByLabel('Day dial widget', { exact: true }).getByText('With friends', { exact: true }).click();
    await eventually(() => pendingRoute(device), (route) => route === 'today', 'the dial\'s route', timeout);
  });

  test('each family at phone and desktop widths in the three rendering modes keeps its parts inside', async () => {
    const problems = [];
    for (const [size, width] of [[phone, 390], [wideDesktop, 1440]]) {
      const { browser, page } = await openDevice(widgets, size);
      running.push(browser);
      await page.waitForFunction((count) => document.querySelectorAll('[aria-label$=" widget"]').length === count, placements.length,
        { timeout });
      await waitForText(page, 'Linear Algebra', timeout);
      // The countdowns count in the page: the face's centre shows the time left of the class.
      await page.getByLabel('Day dial widget', { exact: true }).getByText(/^\d+:\d\d$/).first().waitFor({ timeout });
      for (const mode of ['Full colour', 'Accented', 'Vibrant']) {
        await page.getByText(mode, { exact: true }).click();
        await keepScreenshot(page, `planning-widgets-${width}-${mode.replace(' ', '-').toLowerCase()}-top`);
        await page.getByLabel('Day dial widget', { exact: true }).scrollIntoViewIfNeeded();
        await keepScreenshot(page, `planning-widgets-${width}-${mode.replace(' ', '-').toLowerCase()}`);
        for (const part of await overflowing(page)) problems.push(`${mode} at ${width}: ${part}`);
      }
      await page.getByText('Full colour', { exact: true }).click();
    }
    assert.deepEqual(problems, []);
  });
});
