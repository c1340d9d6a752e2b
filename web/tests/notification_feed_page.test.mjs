// The notification feed page that the shell lays over the tabs, in headless Chromium
// against the real quorvel and backend, on a phone and on a desktop: Bob's friend
// request and meetup invitation reach Ada's feed, the chips filter it, a swipe towards
// the leading side removes an item on the service too, a swipe in from the leading edge
// closes the page, and a click opens the item's target and marks it read.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const phone = { width: 390, height: 844 };
const desktop = { width: 1440, height: 900 };
const feedPage = '[data-id*="#notifications-page"]';
const requestText = 'bob wants to share schedules with you';
const meetupText = 'bob invited you to meet at Library café';
const note = 'Class reminders are sent as regular notifications. This is your feed for everything else.';

const pageShows = (page, text) =>
  page.waitForFunction(([scope, expected]) => document.querySelector(scope)?.textContent.includes(expected), [feedPage, text]);
const pageGone = (page) => page.waitForFunction((scope) => !document.querySelector(scope), feedPage);
const item = (page, text) => page.locator(`${feedPage} [aria-label*="${text}"]`).first();
const chip = (page, title) => page.locator(`${feedPage} button`).filter({ hasText: new RegExp(`^${title}$`) }).first();

// Until `check` holds, or 30 s have passed: the app writes to the backend in the background.
async function eventually(check, timeout = 30_000) {
  const end = Date.now() + timeout;
  while (!(await check()) && Date.now() < end) await new Promise((done) => setTimeout(done, 100));
}

// A mouse drag in small steps, as a finger moves.
async function drag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let step = 1; step <= 10; step += 1)
    await page.mouse.move(from.x + ((to.x - from.x) * step) / 10, from.y + ((to.y - from.y) * step) / 10);
  await page.mouse.up();
}

describe('the notification feed page', () => {
  let backend;
  let device;
  let opened;
  let ada;

  before(async () => {
    backend = await startBackend();
    ada = await backend.session('ada@example.com');
    const bob = await backend.session('bob@example.com');
    const adaCode = await ada.call('POST', '/rest/v1/rpc/my_friend_code', {});
    const bobCode = await bob.call('POST', '/rest/v1/rpc/my_friend_code', {});
    assert.equal((await bob.call('POST', '/rest/v1/rpc/request_friend_by_code', { p_code: adaCode })).status, 'sent');
    assert.equal((await ada.call('POST', '/rest/v1/rpc/request_friend_by_code', { p_code: bobCode })).status, 'accepted');
    const startsAt = new Date(Date.now() + 2 * 86400000).toISOString();
    const sent = await bob.call('POST', '/rest/v1/rpc/send_meetup',
      { p_friend_ids: [ada.userId], p_place: 'Library café', p_starts_at: startsAt, p_note: '' });
    assert.equal(sent.status, 'sent');
    device = await startDevice(backend, { signedInAs: 'ada@example.com' });
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
  });

  test('on a phone the chips filter the feed, a swipe removes an item and an edge swipe closes the page', async () => {
    opened = await openDevice(device, phone);
    const { page } = opened;
    await page.waitForSelector('nav.tabbar');
    await page.keyboard.press('Control+Shift+B');
    await pageShows(page, note);
    await pageShows(page, requestText);
    await pageShows(page, meetupText);
    await pageShows(page, 'Mark all read');
    assert.equal(await item(page, `Unread. ${meetupText}`).count(), 1);
    await page.screenshot({ path: `${process.env.QUORVEL_SHOTS ?? '/tmp'}/feed-page-phone.png` });

    await chip(page, 'Free time').click();
    await pageShows(page, 'No free time updates right now');
    await pageShows(page, "You're all caught up");
    await chip(page, 'All').click();
    await pageShows(page, requestText);

    const box = await item(page, requestText).boundingBox();
    const middle = { x: box.x + box.width * 0.8, y: box.y + box.height / 2 };
    await drag(page, middle, { x: middle.x - 250, y: middle.y });
    await page.waitForFunction(([scope, text]) => !document.querySelector(scope)?.textContent.includes(text), [feedPage, requestText]);
    const onServer = async () => (await ada.call('GET', '/rest/v1/notifications?select=id,payload')).length;
    await eventually(async () => (await onServer()) === 1);
    assert.equal(await onServer(), 1, 'the removed item is gone from the service too');

    await drag(page, { x: 8, y: 500 }, { x: 140, y: 500 });
    await pageGone(page);
  });

  test('on a desktop a click opens the meetup, closes the page and marks the item read', async () => {
    const { page } = opened;
    await page.setViewportSize(desktop);
    await page.waitForSelector('nav.sidebar');
    await page.keyboard.press('Control+Shift+B');
    await pageShows(page, note);
    await pageShows(page, meetupText);
    await page.screenshot({ path: `${process.env.QUORVEL_SHOTS ?? '/tmp'}/feed-page-desktop.png` });
    await item(page, meetupText).click();
    await pageGone(page);
    await page.waitForFunction(() => document.querySelector('nav [role="tab"][aria-selected="true"]')?.getAttribute('data-value') === 'friends');
    const readOnServer = async () => {
      const rows = await ada.call('GET', '/rest/v1/notifications?select=id,read,payload');
      return rows.find((entry) => entry.payload.kind === 'meetup')?.read;
    };
    await eventually(readOnServer);
    assert.equal(await readOnServer(), true);
  });
});
