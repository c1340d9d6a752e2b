// Two students, Ana and Bea, on two devices in two browser contexts against the real
// backend: Ana's code and its QR, e-mail invitations to an account and to an unknown
// address, Bea's request by Ana's typed code that Ana accepts live, the Busy cards of a
// friend who shares free time only, free time together by day, the friends tab's panes by
// window width, reporting and blocking a friend, and the blocked users sheet.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { randomUUID } from 'node:crypto';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { eventually, waitForText } from './page_waits.mjs';
import { openTab } from './tab_bar.mjs';

const run = promisify(execFile);
// Phone-sized windows: the sheets bring their own close buttons.
const phone = { width: 430, height: 900 };
// A Monday, 11:00 UTC.
const now = '2025-03-10T11:00:00Z';
const codePattern = /^[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{5} [23456789ABCDEFGHJKMNPQRSTUVWXYZ]{5}$/;

const shows = (page, text) => waitForText(page, text, 30000);
const gone = (page, text) => page.waitForFunction((expected) => !shownText().includes(expected), text, { timeout: 30000 });
const button = (page, name) => page.getByRole('button', { name, exact: true }).first();
// A text field by its label, which the field's frame may carry.
const field = (page, label) => page.locator(`input[aria-label="${label}"], [aria-label="${label}"] input`).first();

async function openFriends(page) {
  await page.click('nav [role="tab"][data-value="friends"]');
}

// The shared free windows the page lists, as "HH:mm – HH:mm".
// The screens of the tabs not shown stay in the page, parked: their class times are not windows.
const windowsShown = (page) => page.evaluate(() => [...document.querySelectorAll('.t')]
  .filter((text) => !text.closest('.tab-parked'))
  .map((text) => text.textContent.trim()).filter((text) => /^\d\d:\d\d \u2013 \d\d:\d\d$/.test(text)));
// The options of the tab's "View" bar: three in one column, two in the side pane, none with three panes.
const viewOptions = (page) => page.locator('[role="radiogroup"][aria-label="View"] .seg-item').allTextContents();
// A friend's row in the list: the friend's name, then what they are doing (a chip is the name alone).
const friendRow = (page, name) => page.getByRole('button', { name: new RegExp(`^${name}.+`) }).first();

// The code as the sheet shows it, in two groups of five.
async function shownCode(page) {
  const handle = await page.waitForFunction((pattern) => {
    const texts = [...document.querySelectorAll('*')].filter((element) => element.children.length === 0).map((element) => element.textContent.trim());
    return texts.find((text) => new RegExp(pattern).test(text));
  }, codePattern.source, { timeout: 30000 });
  return handle.jsonValue();
}

describe('friends on two devices', () => {
  let backend;
  let ana;
  let bea;
  let anaPage;
  let beaPage;
  let anaCode;
  const opened = [];
  const folder = mkdtempSync(join(tmpdir(), 'quorvel-friends-test-'));

  before(async () => {
    backend = await startBackend();
    // Each has a Monday class on the backend, as a timetable saved from another device.
    for (const [email, subject, start, end] of [['ana@example.com', 'Linear Algebra', '13:00', '14:30'],
      ['bea@example.com', 'Organic Chemistry', '10:00', '12:00']]) {
      const student = await backend.session(email);
      await student.call('POST', '/rest/v1/classes', { id: randomUUID(), subject, day: 0, start_time: start, end_time: end });
    }
    ana = await startDevice(backend, { signedInAs: 'ana@example.com', now });
    bea = await startDevice(backend, { signedInAs: 'bea@example.com', now });
    for (const device of [ana, bea]) {
      const { browser, page } = await openDevice(device, phone);
      opened.push(browser);
      if (device === ana) anaPage = page;
      else beaPage = page;
      await openFriends(page);
    }
  });
  after(async () => {
    for (const browser of opened) await browser.stop();
    await ana?.dispose();
    await bea?.dispose();
    await backend?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  test('my QR code decodes to the friend link and "Reset code" gives a new code', async () => {
    await shows(anaPage, 'Nobody here yet');
    await anaPage.getByText('Show my code', { exact: true }).click();
    const code = await shownCode(anaPage);
    const shot = join(folder, 'qr.png');
    await anaPage.getByLabel('QR code to add', { exact: false }).first().screenshot({ path: shot });
    const { stdout } = await run(process.env.QUORVEL_READ_QR, [shot]);
    assert.equal(stdout.trim(), `quorvel://friend/${code.replace(' ', '')}`);

    await button(anaPage, 'Reset code').click();
    await shows(anaPage, 'Your current QR stops working. Friends you already added are not affected.');
    await anaPage.getByRole('button', { name: 'Reset code' }).last().click();
    await shows(anaPage, 'New code ready');
    const fresh = await shownCode(anaPage);
    assert.notEqual(fresh, code);
    assert.match(fresh, codePattern);
    anaCode = fresh;
    await button(anaPage, 'Close').click();
    await gone(anaPage, 'Reset code');
  });

  test('invitations by e-mail reach an account or wait for an unknown address', async () => {
    await backend.codeFor('cyd@example.com');
    await button(anaPage, 'Invite a friend').click();
    await anaPage.getByLabel('Email', { exact: true }).fill('cyd@example.com');
    await button(anaPage, 'Send invitation').click();
    await shows(anaPage, 'Invitation sent to this person');
    await gone(anaPage, 'They will see it in their Friends tab.');

    await button(anaPage, 'Invite a friend').click();
    await anaPage.getByLabel('Email', { exact: true }).fill('  Nobody.Yet@Example.com ');
    await button(anaPage, 'Send invitation').click();
    await shows(anaPage, "This person doesn't have an account yet");
    await shows(anaPage, 'nobody.yet@example.com');
    await button(anaPage, 'Done').click();
    await gone(anaPage, "This person doesn't have an account yet");
  });

  test('a code typed in lower case with a hyphen sends a request, which the other device sees live and accepts', async () => {
    await beaPage.getByText("Enter a friend's code", { exact: true }).click();
    await shows(beaPage, 'Scan a code');
    await field(beaPage, 'Code').fill(anaCode.toLowerCase().replace(' ', '-'));
    await beaPage.locator('[aria-label="Send request"]').click();
    await shows(beaPage, 'Request sent to ana');
    // The sheet closes by itself.
    await gone(beaPage, 'Request sent to ana');

    await shows(anaPage, 'bea');
    await button(anaPage, 'Accept').click();
    // Each list shows the other with what they are doing now (Monday, 11:00).
    await shows(anaPage, 'Busy until 12:00');
    await shows(beaPage, 'Free now until 13:00');
    await gone(anaPage, 'Nobody here yet');
    await gone(beaPage, 'Nobody here yet');
  });

  test("a friend who shares free time only shows Busy cards without the subjects", async () => {
    // Ana shares "Free time only", as every account starts.
    await beaPage.getByRole('button', { name: /^ana/ }).first().click();
    await shows(beaPage, 'Busy');
    assert.equal(await beaPage.getByText('Linear Algebra').count(), 0);
    await button(beaPage, 'Close').click();
    await gone(beaPage, 'Busy');
  });

  test('free time together follows the chosen day and the chosen friends', async () => {
    await beaPage.locator('[role="radiogroup"][aria-label="View"] .seg-item', { hasText: 'Free together' }).click();
    // Monday: Bea is in class 10:00–12:00, Ana 13:00–14:30.
    await eventually(() => windowsShown(beaPage), (shown) => shown.length === 3, 'the windows on Monday');
    assert.deepEqual(await windowsShown(beaPage), ['08:00 \u2013 10:00', '12:00 \u2013 13:00', '14:30 \u2013 19:00']);
    await shows(beaPage, '1 of 1 free');
    // The window list fades out over its top 72 pt, under the day bar, at any height.
    const shots = process.env.QUORVEL_SHOTS ?? '/tmp';
    const list = beaPage.locator('.sc-v', { hasText: '08:00 \u2013 10:00' }).last();
    for (const [name, viewport] of [['phone', { width: 390, height: 844 }], ['desktop', { width: 1440, height: 900 }]]) {
      await beaPage.setViewportSize(viewport);
      // The page lays the tab out again for the new width before the list has its mask.
      const fade = /linear-gradient\((180deg, )?rgba\(0, 0, 0, 0\) 0px, rgb\(0, 0, 0\) 72px\)/;
      await eventually(() => list.evaluate((scroll) => getComputedStyle(scroll).webkitMaskImage || getComputedStyle(scroll).maskImage),
        (mask) => fade.test(mask), `${name}: the list's fade`);
      await beaPage.screenshot({ path: `${shots}/free-together-${name}.png` });
    }
    await beaPage.setViewportSize(phone);

    await beaPage.locator('[role="radiogroup"][aria-label="Day"] .seg-item', { hasText: 'Tue' }).click();
    await eventually(() => windowsShown(beaPage), (shown) => shown.length === 1, 'the windows on Tuesday');
    assert.deepEqual(await windowsShown(beaPage), ['08:00 \u2013 19:00']);

    // Without Ana chosen there is nobody to compare with.
    await beaPage.getByRole('button', { name: 'ana', exact: true }).click();
    await shows(beaPage, 'No common free time on this day. Try another day or fewer friends.');
    // The list leaves with a fade.
    await eventually(() => windowsShown(beaPage), (shown) => shown.length === 0, 'the windows without Ana');
    await beaPage.getByRole('button', { name: 'ana', exact: true }).click();
    await gone(beaPage, 'No common free time on this day.');
    await beaPage.locator('[role="radiogroup"][aria-label="View"] .seg-item', { hasText: 'Friends' }).click();
    await shows(beaPage, 'What friends can see');
  });

  test('the tab lays out one, two or three panes by the width it has', async () => {
    const seen = new Set();
    for (const width of [1150, 1450, 1700]) {
      await anaPage.setViewportSize({ width, height: 900 });
      // The tab's width: the window's right of the desktop sidebar.
      const sidebar = await anaPage.locator('nav.sidebar').boundingBox();
      const tabWidth = width - (sidebar.x + sidebar.width);
      const panes = tabWidth >= 1300 ? 3 : tabWidth >= 1000 ? 2 : 1;
      seen.add(panes);
      const expected = { 1: ['Friends', 'Free together', 'Meetings'], 2: ['Free together', 'Meetings'], 3: [] }[panes];
      await eventually(() => viewOptions(anaPage), (options) => JSON.stringify(options) === JSON.stringify(expected),
        `the View bar ${tabWidth} wide`);
      if (panes === 1) continue;
      // The comparison stands beside the friend list.
      await eventually(() => windowsShown(anaPage), (shown) => shown.length === 3, `the windows beside the list ${tabWidth} wide`);
      const row = await friendRow(anaPage, 'bea').boundingBox();
      const firstWindow = await anaPage.getByText(/^08:00 \u2013 10:00$/).first().boundingBox();
      assert.ok(firstWindow.x >= row.x + row.width, `the windows (${firstWindow.x}) right of the list (${row.x + row.width})`);
      if (panes === 3) {
        const meetings = await anaPage.getByText('Meetings', { exact: true }).first().boundingBox();
        assert.ok(meetings.x >= firstWindow.x + firstWindow.width, 'the meetings pane right of the comparison');
      }
    }
    assert.deepEqual([...seen].sort(), [1, 2, 3]);
    await anaPage.setViewportSize(phone);
    await eventually(() => viewOptions(anaPage), (options) => options.length === 3, 'one column again');
  });

  test('a report about a friend reaches the service', async () => {
    await friendRow(beaPage, 'ana').click();
    await button(beaPage, 'Report').click();
    await shows(beaPage, 'Why are you reporting ana?');
    await shows(beaPage, 'ana is not told it was you.');
    await button(beaPage, 'Harassment or bullying').click();
    await beaPage.getByRole('textbox').last().fill('Keeps sending me messages.');
    await button(beaPage, 'Send').click();
    await shows(beaPage, 'Report sent. Thank you.');
    await gone(beaPage, 'Why are you reporting ana?');
    const reports = backend.sql(`select r.reason, r.details from public.user_reports r
      join auth.users reporter on reporter.id = r.reporter_id join auth.users reported on reported.id = r.reported_id
      where reporter.email = 'bea@example.com' and reported.email = 'ana@example.com'`);
    assert.deepEqual(reports, [['harassment', 'Keeps sending me messages.']]);
    await button(beaPage, 'Close').click();
    await gone(beaPage, 'Remove Friend');
  });

  test('blocking a friend ends the friendship on both devices', async () => {
    await friendRow(anaPage, 'bea').click();
    await button(anaPage, 'Block').click();
    await shows(anaPage, 'Block bea?');
    // The confirmation's "Block", above the sheet's own.
    await anaPage.getByRole('button', { name: 'Block', exact: true }).last().click();
    await shows(anaPage, 'bea is blocked');
    await eventually(() => friendRow(anaPage, 'bea').count(), (count) => count === 0, "bea in Ana's list");
    // Bea's device loses Ana too, and with nobody left shows the empty tab.
    await shows(beaPage, 'Nobody here yet');
    assert.equal(await friendRow(beaPage, 'ana').count(), 0);
    assert.deepEqual(backend.sql(`select count(*) from public.friendships f join auth.users a on a.id in (f.requester_id, f.addressee_id)
      join auth.users b on b.id in (f.requester_id, f.addressee_id) where a.email = 'ana@example.com' and b.email = 'bea@example.com'`), [['0']]);
  });

  test('the blocked users sheet blocks and unblocks an address and unblocks the friend', async () => {
    await openTab(anaPage, 'profile');
    await anaPage.getByText('Blocked users', { exact: true }).click();
    await shows(anaPage, 'Block an email address');
    const unblock = anaPage.getByRole('button', { name: 'Unblock', exact: true });
    // Bea's account, under her name.
    await eventually(() => unblock.count(), (count) => count === 1, 'the blocked entries');
    const entry = (text) => anaPage.locator('.h', { hasText: text, has: unblock }).last().getByRole('button', { name: 'Unblock' });
    assert.equal(await entry('bea').count(), 1);
    const address = field(anaPage, 'Email address');
    await address.fill('not an address');
    await address.press('Enter');
    await shows(anaPage, 'Enter a valid email address.');
    assert.equal(await address.inputValue(), 'not an address');

    await address.fill('  Pest@Example.com ');
    await anaPage.getByRole('button', { name: 'Block', exact: true }).click();
    await shows(anaPage, 'pest@example.com');
    await eventually(() => address.inputValue(), (value) => value === '', 'the emptied field');
    await shows(anaPage, 'Works even if that person has no account yet');
    const blockedAddresses = () => backend.sql(`select b.email from public.email_blocks b join auth.users u on u.id = b.blocker_id
      where u.email = 'ana@example.com'`);
    assert.deepEqual(blockedAddresses(), [['pest@example.com']]);

    // One Unblock per entry.
    assert.equal(await unblock.count(), 2);
    await entry('pest@example.com').click();
    await gone(anaPage, 'pest@example.com');
    await eventually(() => blockedAddresses(), (rows) => rows.length === 0, 'the blocked addresses');
    await entry('bea').click();
    await shows(anaPage, 'Nobody blocked');
    assert.deepEqual(backend.sql(`select count(*) from public.user_blocks`), [['0']]);
  });
});
