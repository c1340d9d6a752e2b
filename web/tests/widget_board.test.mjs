// The widget board in headless Chromium against quorvel-widgets and quorvel on one home
// with the real backend: the gallery offers the 18 widget kinds (and the seven controls
// from system version 26), a class saved in the app redraws every placed widget, an
// entry date the board's clock passes switches the widget's entry, and the Pause sharing
// control reaches the backend once the app has drained the widget actions. Every placed
// widget is drawn in the widgets' root: the theme's page colour behind it, its label in
// the student's accent, its deep link over the whole widget.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice, startWidgets } from './app_harness.mjs';
import { eventually, waitForText } from './page_waits.mjs';

const timeout = 60_000;
const shows = (page, text) => waitForText(page, text, timeout);
const phone = { width: 390, height: 844 };
const desktop = { width: 1280, height: 900 };
const wideDesktop = { width: 1440, height: 900 };
// A Monday morning.
const now = '2025-03-10T09:00:00Z';

const kinds = ['Now', 'Day', 'Agenda', 'Week', 'Month', 'Meetups', 'Friends', 'Free together', 'Exams', 'Cafeteria', 'Day dial',
  'Shortcuts', 'Notifications', 'Student ID', 'At a glance', 'Countdown', 'Shortcut', 'Student card'];
const glyphs = ['snapEvent', 'snapTimetable', 'snapExams', 'newEvent', 'newClass', 'meet', 'myCode', 'scanCode', 'card', 'presentCard',
  'together', 'menu', 'calendar', 'exam', 'invite', 'timetable', 'today', 'friends', 'book', 'cup', 'done', 'moon'];
const controls = ['Event from a photo', 'Show student card', 'My QR code', "Scan a friend's code", 'Quorvel shortcut',
  'Pause sharing', 'Student card'];

// The gallery's kinds and the control centre's controls, in the page's order.
async function galleryOf(page) {
  return page.evaluate(() => {
    // A row's own element, not those of the views inside it, whose ids go on from the row's.
    const rows = (pattern) => [...document.querySelectorAll('[data-id]')].filter((element) => pattern.test(element.getAttribute('data-id')));
    return {
      kinds: rows(/gallery-Quorvel\.[A-Za-z]+$/).map((row) => row.querySelector('.t')?.textContent),
      controls: rows(/control-Quorvel\.[A-Za-z.]+$/).map((control) => [...control.querySelectorAll('.t')].at(-1)?.textContent),
    };
  });
}

// Whether a defaults suite of the home holds the friends state the app stores, the value the control reads and patches.
function holdsFriendsState(home) {
  const files = readdirSync(home, { recursive: true }).filter((name) => name.endsWith('.json'));
  return files.some((name) => {
    try {
      return Object.hasOwn(JSON.parse(readFileSync(join(home, name), 'utf8')), 'quorvel.friends.v1');
    } catch {
      return false;
    }
  });
}

const place = (page, label) => page.getByLabel(label, { exact: true }).click();
// With QUORVEL_SCREENSHOTS set, the board's pages are kept there to be looked at.
async function keepScreenshot(page, name) {
  if (process.env.QUORVEL_SCREENSHOTS) await page.screenshot({ path: `${process.env.QUORVEL_SCREENSHOTS}/${name}.png` });
}

describe('the widget board', () => {
  let backend;
  const running = [];
  before(async () => {
    backend = await startBackend();
  });
  after(async () => {
    for (const each of running.reverse()) await each.stop();
    await backend?.stop();
  });

  test('the gallery lists the 18 kinds, and the 7 controls only from version 26', async () => {
    for (const [systemVersion, expectedControls] of [[26, controls], [25, []]]) {
      const widgets = await startWidgets(null, { now, systemVersion });
      running.push(widgets);
      const { browser, page } = await openDevice(widgets, desktop);
      running.push(browser);
      await shows(page, 'Gallery');
      const gallery = await galleryOf(page);
      assert.deepEqual(gallery.kinds, kinds);
      assert.deepEqual(gallery.controls, expectedControls);
    }
  });

  test('a class saved in the app redraws every placed widget', async () => {
    const device = await startDevice(backend, { signedInAs: 'ada@example.com', now });
    running.push({ stop: () => device.dispose() });
    const widgets = await startWidgets(device, { now });
    running.push(widgets);
    const board = await openDevice(widgets, phone);
    running.push(board.browser);
    const { page } = board;
    for (const label of ['Add Exams Small', 'Add Meetups Medium', 'Add Friends Large', 'Add Day Small', 'Add Countdown Circular',
      'Add At a glance Inline']) {
      await place(page, label);
    }
    await page.waitForFunction(() => document.querySelectorAll('[aria-label$=" widget"]').length === 6);
    await keepScreenshot(page, 'widget-board-phone');
    const placed = await page.$$eval('[aria-label$=" widget"]', (views) => views.map((view) => view.textContent));
    // On an empty home the Exams widget asks for the exam calendar, the Meetups widget invites
    // to meet, the Friends widget to add a friend, and the day and the glance have nothing planned.
    assert.equal(placed.filter((text) => text.includes('classes today')).length, 0);
    assert.equal(placed.filter((text) => text.includes('See when friends are free')).length, 1);
    const glance = page.getByLabel('At a glance widget', { exact: true });
    assert.equal(await glance.textContent(), 'Nothing planned');
    const day = page.getByLabel('Day widget', { exact: true });
    assert.ok(!(await day.textContent()).includes('Physics'));

    // The app's home keeps what the board placed, where its comeback reminder looks.
    const app = await openDevice(device, desktop);
    running.push(app.browser);
    await app.page.click('nav [role="tab"][data-value="schedule"]');
    await app.page.locator('button', { hasText: 'Add a class' }).last().click();
    await app.page.locator('[aria-label="Subject"] input, input[aria-label="Subject"]').first().fill('Physics');
    await app.page.getByRole('button', { name: 'Save', exact: true }).click();

    await eventually(() => day.textContent(), (text) => text.includes('Physics'), 'the day naming the class', timeout);
    await eventually(() => glance.textContent(), (text) => text.includes('Physics'), 'the glance naming the class', timeout);
  });

  test('the board clock passing an entry date switches the entry', async () => {
    // A minute before 15:00 of the board's own day, a mark of every plan: a mark less than
    // 30 s ahead is not planned, so the minute leaves room for placing the widget.
    const widgets = await startWidgets(null, { now: '2025-03-10T14:59:00Z' });
    running.push(widgets);
    const board = await openDevice(widgets, desktop);
    running.push(board.browser);
    const { page } = board;
    await place(page, 'Add Day Small');
    await page.getByText('Inspect', { exact: true }).click();
    const current = () => page.getByLabel('Current entry').textContent();
    // The plan starts at the moment it was made, a second or so after the board started.
    assert.match(await current(), /^Current entry 03-10 14:59:[0-2]\d, relevance 5$/);
    await page.getByText('03-10 15:00:00', { exact: true }).waitFor();
    await keepScreenshot(page, 'widget-board-desktop');
    // The board's clock skips to the mark instead of the test waiting the minute for it.
    await page.getByText('Skip to the next entry', { exact: true }).click();
    await page.waitForFunction(() => document.querySelector('[aria-label="Current entry"]')?.textContent.includes('03-10 15:00:00'),
      null, { timeout });
  });

  test('a setting changed in the form redraws the widget with it, and a conditional setting shows when its condition holds', async () => {
    for (const [viewport, name] of [[phone, 'phone'], [wideDesktop, 'desktop']]) {
      const widgets = await startWidgets(null, { now });
      running.push(widgets);
      const board = await openDevice(widgets, viewport);
      running.push(board.browser);
      const { page } = board;
      await place(page, 'Add Agenda Medium');
      await page.getByLabel('Settings of Agenda Medium', { exact: true }).click();
      const range = page.getByRole('radiogroup', { name: 'Look ahead', exact: true });
      await range.getByText('3 days', { exact: true }).click();
      const widget = page.locator('[aria-label="Agenda widget"]');
      // The empty home's Agenda names the range it looks at.
      await page.waitForFunction(() => document.querySelector('[aria-label="Agenda widget"]')?.textContent.includes('Your next 3 days are clear'), null, { timeout });
      // The category switches belong to a content chosen by hand.
      assert.equal(await page.getByRole('switch', { name: 'Classes', exact: true }).count(), 0);
      await page.getByLabel('Show', { exact: true }).selectOption('custom');
      const classes = page.getByRole('switch', { name: 'Classes', exact: true });
      await classes.click();
      await eventually(() => classes.isChecked(), (checked) => checked === false, 'the Classes switch turned off', timeout);
      assert.match(await widget.textContent(), /Your next 3 days are clear/);
      await keepScreenshot(page, `widget-settings-${name}`);
    }
  });

  test('the glyph page shows the 22 glyphs and the card glyph with the page colour through every cut-out', async () => {
    // A point inside a hole of each glyph with one, in the glyph's 24-unit design square.
    const holes = {
      snapEvent: [7.2, 12], snapExams: [12.86, 12.35], newEvent: [6, 18], newClass: [9.5, 12.5], meet: [7.2, 10],
      presentCard: [7.8, 13.3], calendar: [6, 18], exam: [17, 11.4], invite: [16, 6], friends: [13.1, 8.8],
      done: [10.77, 15.29], moon: [14, 9],
    };
    // The photo of the front card, from the centre of a card glyph of side s turned -9 degrees.
    const photo = (s) => {
      const cw = 0.56 * s, ch = cw * 54 / 85.6, turn = -9 * Math.PI / 180;
      const [x, y] = [-0.25 * cw, -0.19 * ch];
      return [-0.04 * s + x * Math.cos(turn) - y * Math.sin(turn), 0.065 * s + x * Math.sin(turn) + y * Math.cos(turn)];
    };
    for (const [viewport, name] of [[phone, 'phone'], [wideDesktop, 'desktop']]) {
      const widgets = await startWidgets(null, { now });
      running.push(widgets);
      const board = await openDevice(widgets, viewport);
      running.push(board.browser);
      const { page } = board;
      await shows(page, 'Glyphs');
      const names = await page.evaluate(() => [...document.querySelectorAll('[data-id]')]
        .map((element) => /glyph-([A-Za-z]+)$/.exec(element.getAttribute('data-id'))?.[1]).filter(Boolean));
      assert.deepEqual(names, [...glyphs, 'CardGlyph']);
      await page.locator('[data-id$="glyph-snapEvent"]').scrollIntoViewIfNeeded();
      await keepScreenshot(page, `widget-glyphs-${name}`);
      for (const glyph of names) {
        const element = page.locator(`[data-id$="glyph-${glyph}"]`);
        await element.scrollIntoViewIfNeeded();
        const box = await element.boundingBox();
        const shot = (await page.screenshot({ clip: { x: box.x - 8, y: box.y - 8, width: box.width + 16, height: box.height + 16 } })).toString('base64');
        const side = Math.min(box.width, box.height);
        const centre = [8 + box.width / 2, 8 + box.height / 2];
        let hole = null;
        if (holes[glyph]) hole = [centre[0] + (holes[glyph][0] - 12) * side / 24, centre[1] + (holes[glyph][1] - 12) * side / 24];
        if (glyph === 'CardGlyph') hole = photo(side).map((offset, axis) => centre[axis] + offset);
        if (glyph === 'card') hole = photo(side).map((offset, axis) => centre[axis] + 1.3 * offset);
        const pixels = await page.evaluate(async ({ png, hole }) => {
          const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${png}`)).blob());
          const canvas = new OffscreenCanvas(picture.width, picture.height);
          const context = canvas.getContext('2d');
          context.drawImage(picture, 0, 0);
          const scale = devicePixelRatio;
          const at = ([x, y]) => [...context.getImageData(Math.round(x * scale), Math.round(y * scale), 1, 1).data.slice(0, 3)];
          const all = context.getImageData(0, 0, picture.width, picture.height).data;
          const page = at([2, 2]);
          let painted = 0;
          for (let index = 0; index < all.length; index += 4)
            if (Math.abs(all[index] - page[0]) + Math.abs(all[index + 1] - page[1]) + Math.abs(all[index + 2] - page[2]) > 60) painted += 1;
          return { page, hole: hole ? at(hole) : null, painted };
        }, { png: shot, hole });
        assert.ok(pixels.painted > 40, `${glyph} draws (${pixels.painted} painted pixels)`);
        if (pixels.hole) {
          const distance = pixels.hole.reduce((sum, value, index) => sum + Math.abs(value - pixels.page[index]), 0);
          assert.ok(distance < 24, `${glyph}: the page colour ${pixels.page} through its cut-out, not ${pixels.hole}`);
        }
      }
    }
  });

  test('every placed widget is drawn in the root: the page colour, the accent and the deep link', async () => {
    const widgets = await startWidgets(null, { now });
    running.push(widgets);
    for (const [size, name] of [[phone, 'widget-root-phone'], [wideDesktop, 'widget-root-desktop']]) {
      const { browser, page } = await openDevice(widgets, size);
      running.push(browser);
      // The board keeps what was placed: the second page shows the widgets the first one placed.
      if (size === phone) for (const label of ['Add Month Medium', 'Add Shortcuts Medium', 'Add Countdown Circular']) await place(page, label);
      await page.waitForFunction(() => document.querySelectorAll('[aria-label$=" widget"]').length === 3, null, { timeout });
      // The Month widget's label and the Shortcuts' strip label of the empty day ("Today") are in the accent.
      const looks = () => page.evaluate(() => [...document.querySelectorAll('[aria-label="Month widget"], [aria-label="Shortcuts widget"]')]
        .map((widget) => {
          const label = [...widget.querySelectorAll('.t')].find((text) => ['March', 'Today'].includes(text.textContent));
          const backdrop = [...widget.querySelectorAll('*')].find((element) => getComputedStyle(element).backgroundColor === 'rgb(251, 249, 247)');
          return {
            label: label && getComputedStyle(label).color,
            upperCase: label && getComputedStyle(label).textTransform,
            backdrop: Boolean(backdrop),
            linked: widget.matches('[data-tap]') || widget.querySelector('[data-tap]') !== null,
          };
        }));
      const coral = 'rgb(255, 107, 74)';
      assert.deepEqual(await looks(), Array(2).fill({ label: coral, upperCase: 'uppercase', backdrop: true, linked: true }));
      // The lock screen draws its accessories in its vibrant look, where the backdrop is the system's.
      const lockBackdrop = await page.getByLabel('Countdown widget', { exact: true }).evaluate((widget) =>
        [...widget.querySelectorAll('*')].some((element) => getComputedStyle(element).backgroundColor === 'rgb(251, 249, 247)'));
      assert.equal(lockBackdrop, false);
      await page.getByLabel('Month widget', { exact: true }).scrollIntoViewIfNeeded();
      await keepScreenshot(page, name);
      // In the accented mode the system's own background shows instead of the page colour.
      await page.getByText('Accented', { exact: true }).click();
      await eventually(looks, (found) => found.length === 2 && found.every((widget) => !widget.backdrop), 'accented backdrops', timeout);
      await keepScreenshot(page, `${name}-accented`);
      await page.getByText('Full colour', { exact: true }).click();
      await eventually(looks, (found) => found.every((widget) => widget.backdrop), 'full-colour backdrops', timeout);
    }
  });

  test('the Pause sharing control changes the backend after the app drains the action', async () => {
    const email = 'cleo@example.com';
    const device = await startDevice(backend, { signedInAs: email, now });
    running.push({ stop: () => device.dispose() });
    // The student has used the app, which stored the friends state; the widget patches that state at once.
    const first = await openDevice(device, phone);
    await first.page.click('nav [role="tab"][data-value="friends"]');
    await eventually(() => holdsFriendsState(device.home), (held) => held, 'the stored friends state', timeout);
    await first.browser.stop();
    const widgets = await startWidgets(device, { now });
    running.push(widgets);
    const board = await openDevice(widgets, phone);
    running.push(board.browser);
    const toggle = board.page.getByLabel('Pause sharing', { exact: true }).first();
    await shows(board.page, 'Sharing on');
    await toggle.click();
    // The widget process patches the stored friends state at once, and the control follows it.
    await shows(board.page, 'Sharing paused');
    const paused = () => backend.sql(`select paused from public.profiles p join auth.users u on u.id = p.id where u.email = :'email'`,
      { email })[0]?.[0];
    assert.equal(paused(), 'f');
    // The app performs the queued action when its page is next active.
    const app = await openDevice(device, phone);
    running.push(app.browser);
    await eventually(paused, (value) => value === 't', 'profiles.paused', timeout);
  });
});
