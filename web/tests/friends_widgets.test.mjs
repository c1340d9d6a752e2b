// The Friends and Notifications widgets on Ana's board in headless Chromium, against
// quorvel-widgets and Ana's quorvel on one home with the real backend, and Bea as a second
// student with a session of her own: Bea sends Ana a friend request by Ana's code; Ana's
// Friends widget shows it in every family; Accept on the widget moves Bea into the list at
// once, and the friendship is accepted on the backend only once Ana's app has drained the
// queued answer. The Notifications widget counts the unread entries of the feed the app
// shows, and a tap on it opens that feed. Set to the next time all are free, the Friends
// widget finds the window Ana's timetable leaves and proposes meeting then.
import assert from 'node:assert/strict';
import { randomUUID } from 'node:crypto';
import { after, before, describe, test } from 'node:test';
import { openBoard, openDevice, startBackend, startDevice } from './app_harness.mjs';
import { keepScreenshots, overflowing, showsAll, showsNone, widgetTexts } from './board_waits.mjs';
import { eventually } from './page_waits.mjs';

const timeout = 60_000;
const phone = { width: 390, height: 844 };
const wideDesktop = { width: 1440, height: 900 };
// A Monday, 11:00 UTC: Ana is in a class until 12:30 and has the next at 14:00. The board's
// clock starts there and runs on, so what a test reads of the window lies well ahead of it.
const now = '2025-03-10T11:00:00Z';
const feedPage = '[data-id*="#notifications-page"]';

const widget = (page, name, index) => page.getByLabel(`${name} widget`, { exact: true }).nth(index);

describe('the friends and notifications widgets', () => {
  let backend;
  let ana;
  const ids = {};
  const running = [];

  const friendship = () => backend.sql(
    `select status from public.friendships where requester_id = :'bea' and addressee_id = :'ana'`, { bea: ids.bea, ana: ids.ana })[0]?.[0];

  before(async () => {
    backend = await startBackend();
    const sessions = {};
    for (const [key, name] of [['ana', 'Ana Silva'], ['bea', 'Bea Santos']]) {
      sessions[key] = await backend.session(`${key}@example.com`);
      ids[key] = sessions[key].userId;
      backend.sql(`update public.profiles set name = :'name' where id = :'id'`, { name, id: ids[key] });
    }
    // Ana's Monday classes, as a timetable saved from another device.
    await sessions.ana.call('POST', '/rest/v1/classes', { id: randomUUID(), subject: 'Statistics', day: 0, start_time: '10:00', end_time: '12:30' });
    await sessions.ana.call('POST', '/rest/v1/classes', { id: randomUUID(), subject: 'Linear Algebra', day: 0, start_time: '14:00', end_time: '15:30' });
    const anaCode = await sessions.ana.call('POST', '/rest/v1/rpc/my_friend_code', {});
    assert.equal((await sessions.bea.call('POST', '/rest/v1/rpc/request_friend_by_code', { p_code: anaCode })).status, 'sent');
    ana = await startDevice(backend, { signedInAs: 'ana@example.com', now });
  });
  after(async () => {
    for (const each of running.reverse()) await each.stop().catch(() => {});
    await ana?.dispose();
    await backend?.stop();
  });

  const board = (viewport) => openBoard(ana, running, { now }, viewport);
  async function openApp(viewport) {
    const opened = await openDevice(ana, viewport);
    running.push(opened.browser);
    await opened.page.waitForFunction(() => document.querySelector('nav [role="tab"]'), null, { timeout });
    return opened;
  }
  // The board of an earlier test keeps its widgets on the home: each test starts from an empty one.
  async function place(page, labels) {
    const placed = () => page.evaluate(() => document.querySelectorAll('[aria-label$=" widget"]').length);
    for (let count = await placed(); count > 0; count = await placed()) {
      await page.getByRole('button', { name: 'Remove', exact: true }).first().click();
      await page.waitForFunction((before) => document.querySelectorAll('[aria-label$=" widget"]').length < before, count, { timeout });
    }
    for (const label of labels) await page.getByLabel(label, { exact: true }).click();
    await page.waitForFunction((count) => document.querySelectorAll('[aria-label$=" widget"]').length === count, labels.length, { timeout });
  }

  test('Bea\'s request is answered on Ana\'s Friends widget, and the backend takes the answer when the app drains it', async () => {
    // The app pulls the request and leaves it for the widgets; then it goes away.
    const app = await openApp(phone);
    const { page } = await board(phone);
    await place(page, ['Add Friends Small', 'Add Friends Medium', 'Add Friends Large', 'Add Notifications Medium']);
    await showsAll(page, 'Notifications', 0, ['Bea Santos wants to share schedules with you']);
    await showsAll(page, 'Friends', 0, ['Friend request', 'Bea Santos', 'wants to share schedules', 'Accept']);
    await showsAll(page, 'Friends', 1, ['Friends', 'New friend request', 'Bea Santos', 'Accept']);
    await showsAll(page, 'Friends', 2, ['Friends', 'Bea Santos', 'wants to share schedules']);
    assert.deepEqual(await overflowing(page), []);
    await keepScreenshots(page, 'friends-request-phone');
    await app.browser.stop();

    await widget(page, 'Friends', 1).getByRole('button', { name: 'Accept', exact: true }).click();
    // At once, from the widget's own patch of the stored friends state.
    await showsNone(page, 'Friends', 0, ['Friend request']);
    await showsAll(page, 'Friends', 0, ['1 free now', 'Bea']);
    await showsAll(page, 'Friends', 1, ['Bea is free now', 'Free all day']);
    await showsNone(page, 'Friends', 2, ['wants to share schedules']);
    await showsAll(page, 'Friends', 2, ['1 free now', 'Bea']);
    assert.equal(friendship(), 'pending', 'the widget sends nothing itself');
    await keepScreenshots(page, 'friends-accepted-phone');

    await openApp(phone);
    await eventually(friendship, (status) => status === 'accepted', 'the friendship once the app drained the answer', timeout);
  });

  test('the Notifications widget counts the unread entries of the app\'s feed, and a tap opens it', async () => {
    const { page } = await board(wideDesktop);
    await place(page, ['Add Notifications Medium', 'Add Notifications Large']);
    await showsAll(page, 'Notifications', 0, ['Notifications', 'Bea Santos wants to share schedules with you', 'new']);
    await showsAll(page, 'Notifications', 1, ['Notifications', 'Bea Santos wants to share schedules with you', 'new']);
    const badge = /(\d+) new/.exec((await widgetTexts(page, 'Notifications'))[0]);
    assert.ok(badge, 'the header counts the unread entries');
    assert.deepEqual(await overflowing(page), []);
    await keepScreenshots(page, 'notifications-desktop');

    const app = await openApp(phone);
    await widget(page, 'Notifications', 0).click({ position: { x: 12, y: 12 } });
    await app.page.waitForSelector(feedPage, { timeout });
    const unread = await eventually(() => app.page.locator(`${feedPage} [aria-label^="Unread. "]`).count(), (count) => count >= 1,
      'the unread entries of the feed', timeout);
    assert.equal(Number(badge[1]), unread);
  });

  test('at desktop width, the next time Ana and Bea are both free, with a link that proposes meeting then', async () => {
    const { page } = await board(wideDesktop);
    await place(page, ['Add Friends Small', 'Add Friends Medium', 'Add Friends Large', 'Add Notifications Medium']);
    await showsAll(page, 'Friends', 2, ['Friends', '1 free now', 'Bea']);
    for (const family of ['Small', 'Medium']) {
      await page.getByLabel(`Settings of Friends ${family}`, { exact: true }).click();
      await page.getByText("Next time you're all free", { exact: true }).click();
      await page.getByText('Done', { exact: true }).click();
    }
    // Ana's Monday classes come from the backend; Bea's timetable is empty. The window starts
    // 90 minutes after the board's clock did, so a minute or two of a slow run leaves its texts as they are.
    await showsAll(page, 'Friends', 0, ['Free together', '12:30', '–14:00', 'at 12:30 · 1h 30m', 'You and Bea', 'All free']);
    await showsAll(page, 'Friends', 1, ['Free together', '12:30–14:00', 'at 12:30 · 1h 30m free', 'Propose']);
    const proposal = await widget(page, 'Friends', 1).locator('a[href^="quorvel://do/propose"]').getAttribute('href');
    assert.equal(proposal, `quorvel://do/propose?friends=${ids.bea}&day=Monday&time=12:30`);
    assert.deepEqual(await overflowing(page), []);
    await keepScreenshots(page, 'friends-desktop');
  });
});
