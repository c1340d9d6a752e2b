// The profile tab in headless Chromium against the real quorvel and backend: the
// appearance and colour themes, the reminders behind the permission prompt, the push
// switches, a new photo through the crop editor and on a friend's device, the rows of the
// settings groups, deleting the timetable, signing out and deleting the account.
import assert from 'node:assert/strict';
import { readFileSync, existsSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { answeredPing } from './page_waits.mjs';

const desktop = { width: 1200, height: 800 };
const now = '2025-03-10T11:00:00Z';

const shows = (page, text) => page.waitForFunction((expected) => shownText().includes(expected), text);
const gone = (page, text) => page.waitForFunction((expected) => !shownText().includes(expected), text);
const switchTitled = (page, title) => page.locator('label.tg', { hasText: title }).locator('input[role="switch"]');
// Clicks a switch once it can be used (a switch waits, disabled, for what it shows to be known),
// then waits for the app's answer rather than taking the click's own effect for it.
const clickSwitch = async (page, title) => {
  const input = switchTitled(page, title);
  await eventually(() => input.isEnabled(), (enabled) => enabled, `the switch "${title}" enabled`);
  await input.click();
};
const setSwitch = async (page, title, on) => {
  const input = switchTitled(page, title);
  if ((await input.isChecked()) !== on) await clickSwitch(page, title);
  await eventually(() => input.isChecked(), (checked) => checked === on, `the switch "${title}"`);
};
const segment = (page, title) => page.locator('.seg-item', { hasText: title });
// The onboarding's first page.
const welcome = 'Your schedule, beautifully simple.';
const openProfile = async (page) => {
  await page.click('nav [role="tab"][data-value="profile"]');
  await shows(page, 'Sign out');
};
// The colour the "Edit" button's title is drawn in: the accent.
const accentOfEdit = (page) => page.locator('button', { hasText: /^Edit$/ }).first()
  .evaluate((button) => getComputedStyle(button.querySelector('.t') ?? button).color);
// The colour themes past Standard, as the cards name them, with their stored keys and dark accents.
const colorThemes = [
  { label: 'Monochrome', key: 'monochrome', accent: 'rgb(245, 245, 245)' },
  { label: 'Soft', key: 'soft', accent: 'rgb(229, 155, 118)' },
  { label: 'Red\u2013green safe', key: 'redGreenSafe', accent: 'rgb(127, 190, 243)' },
  { label: 'Blue\u2013yellow safe', key: 'blueYellowSafe', accent: 'rgb(236, 61, 105)' },
  { label: 'High contrast', key: 'highContrast', accent: 'rgb(255, 214, 10)' },
];
// The names of the theme cards, in the order the grid shows them.
// In the app itself: the page it left can still be fading out in the exit layer.
const colorThemeCards = (page) => page.locator('#q-app [aria-label="Standard"]').evaluate((standard) => {
  let grid = standard.parentElement;
  while (grid && grid.querySelectorAll('[aria-label]').length < 6) grid = grid.parentElement;
  return [...grid.querySelectorAll('[aria-label]')].map((card) => card.getAttribute('aria-label'));
});
// The scheme the tab is drawn in: the page root keeps the device's, the app's choice sits inside it.
const pageScheme = (page) => page.getByRole('button', { name: 'Sign out' })
  .evaluate((button) => button.closest('[data-scheme]').dataset.scheme);

// Marks the screens of the tabs not shown, which the page keeps hidden, and after `act` checks
// that each marked screen is still in the page with what it held: typing and flipping are
// answered without the page being sent whole, which would drop them.
async function keepsParkedScreens(page, act) {
  const marked = await page.evaluate(() => [...document.querySelectorAll('.tab-parked')]
    .filter((parked) => parked.childElementCount > 0)
    .map((parked, index) => {
      parked.markedForTheTest = index;
      return parked.textContent.length;
    }));
  assert.ok(marked.length > 0, 'no tab screen is parked');
  await act();
  const kept = await page.evaluate(() => [...document.querySelectorAll('.tab-page, .tab-parked')]
    .filter((screen) => screen.markedForTheTest !== undefined)
    .sort((first, second) => first.markedForTheTest - second.markedForTheTest)
    .map((screen) => screen.textContent.length));
  assert.deepEqual(kept, marked, 'the parked tab screens were dropped or emptied');
}

// Waits until `read` gives something `accepts` takes, and returns it.
async function eventually(read, accepts, what) {
  const deadline = Date.now() + 20000;
  for (;;) {
    const value = await read();
    if (accepts(value)) return value;
    if (Date.now() > deadline) throw new Error(`${what}: still ${JSON.stringify(value)}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

// The values of the device's shared defaults suite, where the widgets read the theme keys:
// the file named after the app group, each entry stored as { kind: value }.
function sharedSuite(home) {
  const group = process.env.QUORVEL_APP_GROUP;
  if (!group) throw new Error('QUORVEL_APP_GROUP is not set; the test runs under ctest');
  const suite = join(home, 'defaults', `${group}.json`);
  const entries = existsSync(suite) ? JSON.parse(readFileSync(suite, 'utf8')) : {};
  return Object.fromEntries(Object.entries(entries).map(([key, entry]) => [key, Object.values(entry)[0]]));
}

// The timetable the device keeps: the JSON list stored as data under the schedule key, or null.
function storedClasses(home) {
  const stored = sharedSuite(home)['quorvel.schedule.v1'];
  return stored === undefined ? null : JSON.parse(Buffer.from(stored, 'base64').toString('utf8'));
}

// A 1600 × 1200 picture in three stripes (blue, red, green), as a 24-bit BMP.
function stripedBitmap(width = 1600, height = 1200) {
  const row = width * 3;
  const pixels = Buffer.alloc(row * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = y * row + x * 3;
      const [b, g, r] = x < width / 8 ? [255, 0, 0] : x < width - width / 8 ? [0, 0, 255] : [0, 255, 0];
      pixels[at] = b; pixels[at + 1] = g; pixels[at + 2] = r;
    }
  }
  const header = Buffer.alloc(54);
  header.write('BM', 0);
  header.writeUInt32LE(54 + pixels.length, 2);
  header.writeUInt32LE(54, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(width, 18);
  header.writeInt32LE(height, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(24, 28);
  header.writeUInt32LE(pixels.length, 34);
  return Buffer.concat([header, pixels]);
}

// The pixel size a baseline or progressive JPEG states in its frame header.
function jpegSize(bytes) {
  for (let at = 2; at < bytes.length;) {
    const marker = bytes[at + 1];
    const length = bytes.readUInt16BE(at + 2);
    if (marker >= 0xc0 && marker <= 0xc2) return { width: bytes.readUInt16BE(at + 7), height: bytes.readUInt16BE(at + 5) };
    at += 2 + length;
  }
  return null;
}

const userOf = (email) => `(select id from auth.users where email = '${email}')`;

describe('the profile tab', () => {
  let backend;
  let device;
  let other;
  let friend;
  let opened;
  let friendOpened;
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'ada@example.com', now, yearOfData: true });
  });
  after(async () => {
    await opened?.browser.stop();
    await friendOpened?.browser.stop();
    await device?.dispose();
    await other?.dispose();
    await friend?.dispose();
    await backend?.stop();
  });

  test('the scheme, the accent and the colour themes recolour the page at once and survive a restart', async () => {
    opened = await openDevice(device, desktop);
    const { page } = opened;
    await page.emulateMedia({ colorScheme: 'light' });
    await openProfile(page);
    await segment(page, 'Dark').click();
    await page.waitForSelector('[data-scheme="dark"]');
    await segment(page, 'Light').click();
    await page.waitForSelector('[data-scheme="light"]');
    await segment(page, 'System').click();
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.waitForSelector('[data-scheme="dark"]');
    await segment(page, 'Dark').click();
    await eventually(() => sharedSuite(device.home)['quorvel.theme.v1'], (value) => value === 'dark', 'the stored scheme');

    const coral = await accentOfEdit(page);
    await page.click('[aria-label="Sage"]');
    await eventually(() => accentOfEdit(page), (colour) => colour === 'rgb(93, 179, 138)', 'the sage accent');
    assert.notEqual(coral, 'rgb(93, 179, 138)');
    // Every colour theme the settings offer, each with its stored key and the accent it draws in the dark.
    assert.deepEqual((await colorThemeCards(page)).sort(), ['Standard', ...colorThemes.map(({ label }) => label)].sort());
    let contrast;
    for (const { label, key, accent } of colorThemes) {
      await page.click(`[aria-label="${label}"]`);
      // A title being redrawn has no colour yet: wait for the palette's own.
      const drawn = await eventually(() => accentOfEdit(page), (colour) => colour === accent, `the ${label} accent`);
      await eventually(() => sharedSuite(device.home)['quorvel.colorTheme.v1'], (value) => value === key, `the stored ${label} theme`);
      await shows(page, `The ${label} theme sets its own accent`);
      if (key === 'highContrast') contrast = drawn;
    }

    await opened.browser.stop();
    await device.restart();
    opened = await openDevice(device, desktop);
    await opened.page.emulateMedia({ colorScheme: 'light' });
    await openProfile(opened.page);
    assert.equal(await pageScheme(opened.page), 'dark');
    assert.equal(await accentOfEdit(opened.page), contrast);
    await opened.page.click('[aria-label="Standard"]');
    await eventually(() => accentOfEdit(opened.page), (colour) => colour === 'rgb(93, 179, 138)', 'the stored accent again');
    await eventually(() => sharedSuite(device.home)['quorvel.colorTheme.v1'], (value) => value === 'standard', 'the stored colour theme');
  });

  test('the settings rows spread their controls along the row', async () => {
    const { page } = opened;
    // A switch keeps to the trailing edge of its row, its title to the leading one.
    for (const title of ['Class reminders', 'Event reminders', 'Friend requests']) {
      const row = await page.locator('label.tg', { hasText: title }).boundingBox();
      const control = await switchTitled(page, title).boundingBox();
      const text = await page.locator('label.tg', { hasText: title }).locator('.tg-label').boundingBox();
      assert.ok(row.x + row.width - (control.x + control.width) <= 20, `the "${title}" switch at the row's end`);
      assert.ok(text.x - row.x <= 20, `the "${title}" title at the row's start`);
    }
    // The five swatches and the colour well spread across the whole row, evenly.
    const boxes = await page.locator('[aria-label="Coral"]').evaluate((coral) => {
      const row = coral.parentElement.getBoundingClientRect();
      const labels = ['Coral', 'Sky', 'Sage', 'Amber', 'Rose'];
      const swatches = labels.map((label) => document.querySelector(`[aria-label="${label}"]`).getBoundingClientRect());
      const well = coral.parentElement.lastElementChild.getBoundingClientRect();
      return { row: { x: row.x, right: row.right, width: row.width }, swatches: swatches.map((box) => ({ x: box.x, right: box.right })),
        well: { x: well.x, right: well.right } };
    });
    assert.ok(boxes.row.width > 400, `the swatch row is ${boxes.row.width} wide`);
    assert.ok(Math.abs(boxes.swatches[0].x - boxes.row.x) < 1, 'Coral at the start');
    assert.ok(Math.abs(boxes.well.right - boxes.row.right) < 1, 'the colour well at the end');
    const starts = [...boxes.swatches.map((box) => box.x), boxes.well.x];
    const gaps = starts.slice(1).map((x, index) => x - starts[index]);
    assert.ok(gaps.every((gap) => Math.abs(gap - gaps[0]) < 2 && gap > 60), `uneven or tight swatches: ${gaps}`);
  });

  test('turning reminders on asks for the permission first, then plans the reminders', async () => {
    const { page } = opened;
    await setSwitch(page, 'Class reminders', false);
    await gone(page, 'Before every class.');
    await clickSwitch(page, 'Class reminders');
    await shows(page, 'Stay on top of your classes');
    await eventually(() => switchTitled(page, 'Class reminders').isChecked(), (checked) => !checked, 'the switch off before the answer');
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.getByRole('button', { name: 'Allow', exact: true }).click();
    await gone(page, 'Stay on top of your classes');
    await shows(page, 'Before every class. A class can set its own when you edit it.');
    await eventually(() => switchTitled(page, 'Class reminders').isChecked(), (checked) => checked, 'the switch on after the answer');
    const pending = await eventually(() => {
      const file = join(device.home, 'notifications.json');
      return existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')).pending ?? [] : [];
    }, (list) => list.length > 0, 'the planned reminders');
    assert.ok(pending.length <= 60);
  });

  test('a push switch reaches the account', async () => {
    const { page } = opened;
    // Today's screen, shown once, stays parked in the page while the profile shows.
    await page.click('nav [role="tab"][data-value="today"]');
    await page.waitForFunction(() => document.querySelector('nav [role="tab"][aria-selected="true"]')?.getAttribute('data-value') === 'today');
    await openProfile(page);
    await page.waitForFunction(() => [...document.querySelectorAll('.tab-parked')].some((parked) => parked.childElementCount > 0));
    await keepsParkedScreens(page, () => setSwitch(page, 'Meetup chat messages', false));
    await eventually(() => backend.query(`select push_prefs->>'chat' from public.profiles where id = ${userOf('ada@example.com')}`),
      (value) => value === 'false', 'push_prefs.chat');
    await setSwitch(page, 'Meetup chat messages', true);
    await eventually(() => backend.query(`select push_prefs->>'chat' from public.profiles where id = ${userOf('ada@example.com')}`),
      (value) => value === 'true', 'push_prefs.chat back on');
  });

  test('a new photo goes through the crop editor and is stored as a 512 × 512 avatar', async () => {
    const { page } = opened;
    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    await shows(page, 'Add photo');
    await page.click('[aria-label="Change profile photo"]');
    const chooser = page.waitForEvent('filechooser');
    await page.getByText('Choose a picture\u2026').last().click();
    await (await chooser).setFiles({ name: 'me.bmp', mimeType: 'image/bmp', buffer: stripedBitmap() });
    await shows(page, 'Move and scale');
    const area = await page.locator('[data-magnify]').last().boundingBox();
    const centre = { x: area.x + area.width / 2, y: area.y + area.height / 2 };
    await page.mouse.move(centre.x, centre.y);
    await page.mouse.down();
    await page.mouse.move(centre.x + 120, centre.y + 30, { steps: 6 });
    await page.mouse.up();
    await page.mouse.move(centre.x, centre.y);
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -200);
    await page.keyboard.up('Control');
    await page.getByRole('button', { name: 'Choose' }).click();
    await gone(page, 'Move and scale');
    await shows(page, 'Change photo');
    // The seeded account has no name yet, and Save needs one.
    await keepsParkedScreens(page, async () => {
      await page.getByRole('textbox', { name: 'Name' }).pressSequentially('Ada Lovelace');
      // The host's answer to the last keystroke has come once it answers a ping sent after it.
      await answeredPing(page);
    });
    await page.getByRole('button', { name: 'Save' }).click();
    await gone(page, 'Change photo');

    const avatarPath = await eventually(
      () => backend.query(`select coalesce(avatar_path, '') from public.profiles where id = ${userOf('ada@example.com')}`),
      (value) => value !== '', 'the avatar path');
    const stored = join(backend.data, 'storage', 'avatars', avatarPath);
    await eventually(() => existsSync(stored) && statSync(stored).size > 0, Boolean, 'the stored avatar');
    assert.deepEqual(jpegSize(readFileSync(stored)), { width: 512, height: 512 });

    await page.reload();
    await openProfile(page);
    // A view's identity reaches the page as a step of its element's data-id.
    await page.waitForSelector('[data-id*="#profile-avatar"] img');
    const shots = process.env.QUORVEL_SHOTS ?? tmpdir();
    const avatar = page.locator('[data-id*="#profile-avatar"] img').first();
    const shown = page.viewportSize();
    for (const [name, viewport] of [['phone', { width: 390, height: 844 }], ['desktop', { width: 1440, height: 900 }]]) {
      await page.setViewportSize(viewport);
      await page.waitForFunction((image) => image.complete && image.naturalWidth > 0, await avatar.elementHandle());
      await page.screenshot({ path: join(shots, `profile-avatar-${name}.png`) });
    }
    await page.setViewportSize(shown);
  });

  test("the new photo shows on a friend's device", async () => {
    friend = await startDevice(backend, { signedInAs: 'cyd@example.com', now });
    backend.sql(`insert into public.friendships (requester_id, addressee_id, status)
      select a.id, c.id, 'accepted' from auth.users a, auth.users c where a.email = 'ada@example.com' and c.email = 'cyd@example.com'`);
    friendOpened = await openDevice(friend, desktop);
    const { page } = friendOpened;
    await page.click('nav [role="tab"][data-value="friends"]');
    const row = page.getByRole('button', { name: /^Ada Lovelace/ }).first();
    await row.waitFor({ timeout: 30000 });
    // The friend's row draws the photo the service keeps, not the initials.
    const picture = row.locator('img');
    await picture.waitFor({ timeout: 30000 });
    await page.waitForFunction((image) => image.complete && image.naturalWidth > 0, await picture.elementHandle());
    await friendOpened.browser.stop();
    friendOpened = null;
  });

  test('deleting the schedule empties the timetable on the device and in the account', async () => {
    const { page } = opened;
    const classes = () => backend.query(`select count(*) from public.classes where user_id = ${userOf('ada@example.com')}`);
    await eventually(classes, (count) => Number(count) > 0, 'the seeded timetable');
    assert.ok(storedClasses(device.home)?.length > 0, 'the seeded timetable on the device');
    await page.getByRole('button', { name: 'Delete schedule' }).click();
    await shows(page, 'Delete your whole schedule?');
    await page.getByRole('dialog').getByRole('button', { name: 'Delete schedule' }).click();
    await shows(page, 'Schedule deleted');
    await eventually(classes, (count) => count === '0', 'the classes on the backend');
    await eventually(() => storedClasses(device.home), (list) => Array.isArray(list) && list.length === 0, 'the classes on the device');
  });

  test('signing out returns to onboarding', async () => {
    const { page } = opened;
    await page.getByRole('button', { name: 'Sign out' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Sign out' }).click();
    await shows(page, welcome);
    // Once the backend session has ended, the device knows no account, and the welcome page stays.
    await eventually(() => backend.query(`select count(*) from auth.sessions where user_id = ${userOf('ada@example.com')}`),
      (count) => count === '0', 'the ended session');
    assert.equal(await page.getByText('Where do you study?').count(), 0);
    await shows(page, welcome);
  });

  test('deleting the account needs DELETE typed, removes the user and returns to onboarding', async () => {
    await opened.browser.stop();
    opened = null;
    other = await startDevice(backend, { signedInAs: 'bea@example.com', now });
    opened = await openDevice(other, desktop);
    const { page } = opened;
    await openProfile(page);
    assert.equal(await backend.query(`select count(*) from auth.users where email = 'bea@example.com'`), '1');
    await page.getByRole('button', { name: 'Delete account' }).click();
    await shows(page, 'Type DELETE to confirm');
    const button = page.getByRole('button', { name: 'Delete everything' });
    const field = page.getByRole('textbox', { name: 'Type DELETE to confirm' });
    await field.fill('delete');
    assert.equal(await button.isDisabled(), true);
    await field.fill('DELETE');
    await button.click();
    await shows(page, welcome);
    assert.equal(await backend.query(`select count(*) from auth.users where email = 'bea@example.com'`), '0');
  });
});
