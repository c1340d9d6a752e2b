// Two students, Ana and Bea, each on a home of her own with her own app and her own widget
// board, against the real backend, in headless Chromium: Bea sends Ana a friend request
// from her app's friends tab; Ana answers it on her Friends widget, which shows Bea at once,
// and the backend takes the answer once Ana's app drains it; Bea's board then shows Ana.
// Ana is in class tomorrow from 08:00 to 10:00 and Bea from 12:00 to 14:00, so Ana's Free
// together finds 10:00–12:00, and its Propose button opens Ana's meet sheet for Bea then.
// Bea invites Ana from her app and writes in its chat; Going on Ana's Meetups widget answers,
// Bea's app shows the answer, and once Ana has read the chat the widget shows its latest
// line. Ana's Notifications widget counts the unread entries of her feed, and opens it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice, startWidgets } from './app_harness.mjs';
import { overflowing, showsAll, showsNone, widgetTexts } from './board_waits.mjs';
import { eventually, waitForText } from './page_waits.mjs';

const timeout = 60_000;
const phone = { width: 390, height: 844 };
const feedPage = '[data-id*="#notifications-page"]';

// The clocks stay at the real start of the test, as the backend judges a meetup's start
// by its own clock; the timetables and the meetup lie tomorrow.
const now = new Date().toISOString().replace(/\.\d{3}Z$/, 'Z');
const tomorrow = new Date(Date.now() + 86400000);
const weekdayIndex = (tomorrow.getUTCDay() + 6) % 7;
const weekday = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'][weekdayIndex];

const widget = (page, name, index) => page.getByLabel(`${name} widget`, { exact: true }).nth(index);
const button = (page, name) => page.getByRole('button', { name, exact: true }).first();
const field = (page, label) => page.locator(`input[aria-label="${label}"], [aria-label="${label}"] :is(input, textarea)`).first();
const shows = (page, text) => waitForText(page, text, timeout);

describe('the social widgets of two students on two boards', () => {
  let backend;
  const ids = {};
  const sessions = {};
  // Per student: `device`, `app` (its page, while open), `board` (the board's page).
  const students = { ana: {}, bea: {} };
  const running = [];

  before(async () => {
    backend = await startBackend();
    for (const [key, name, subject, start, end] of [['ana', 'Ana Silva', 'Statistics', '08:00', '10:00'],
      ['bea', 'Bea Santos', 'Chemistry', '12:00', '14:00']]) {
      sessions[key] = await backend.session(`${key}@example.com`);
      ids[key] = sessions[key].userId;
      backend.sql(`update public.profiles set name = :'name' where id = :'id'`, { name, id: ids[key] });
      backend.sql(`insert into public.classes (id, user_id, subject, day, start_time, end_time)
        values (gen_random_uuid(), :'id', :'subject', :day, :'start', :'end')`, { id: ids[key], subject, day: weekdayIndex, start, end });
    }
    for (const [key, student] of Object.entries(students)) {
      student.device = await startDevice(backend, { signedInAs: `${key}@example.com`, now });
      const widgets = await startWidgets(student.device, { now });
      running.push(widgets);
      const board = await openDevice(widgets, phone);
      running.push(board.browser);
      student.board = board.page;
      await openApp(student);
    }
  });
  after(async () => {
    for (const each of running.reverse()) await each.stop().catch(() => {});
    for (const student of Object.values(students)) await student.device?.dispose();
    await backend?.stop();
  });

  // The student's app in a browser context of its own, at its first tab.
  async function openApp(student) {
    const opened = await openDevice(student.device, phone);
    running.push(opened.browser);
    student.app = opened.page;
    student.closeApp = async () => {
      await opened.browser.stop();
      student.app = null;
    };
    await opened.page.waitForFunction(() => document.querySelector('nav [role="tab"]'), null, { timeout });
    return opened.page;
  }
  // The app reloaded, as a student comes back to it: it refreshes friends and meetups.
  async function refreshApp(student) {
    await student.app.reload();
    await student.app.waitForFunction(() => document.querySelector('nav [role="tab"]'), null, { timeout });
  }
  async function openFriendsTab(page, mode) {
    await page.click('nav [role="tab"][data-value="friends"]');
    if (!mode) return;
    await shows(page, 'Free together');
    await page.locator(`[role="radiogroup"] >> text=/^${mode}/`).first().click();
  }
  const friendship = () => backend.sql(
    `select status from public.friendships where requester_id = :'bea' and addressee_id = :'ana'`, { bea: ids.bea, ana: ids.ana })[0]?.[0];
  const answerOf = (meetupID) => backend.sql(`select status from public.meetup_invitees where meetup_id = :'meetup' and user_id = :'ana'`,
    { meetup: meetupID, ana: ids.ana })[0]?.[0];

  test('Bea\'s request from her app is accepted on Ana\'s Friends widget, and Bea\'s board shows Ana', async () => {
    const { ana, bea } = students;
    await ana.board.getByLabel('Add Friends Medium', { exact: true }).click();
    await bea.board.getByLabel('Add Friends Large', { exact: true }).click();

    // Ana tells Bea her code; Bea types it in her app.
    const anaCode = await sessions.ana.call('POST', '/rest/v1/rpc/my_friend_code', {});
    await openFriendsTab(bea.app);
    await bea.app.getByText("Enter a friend's code", { exact: true }).click();
    await field(bea.app, 'Code').fill(anaCode);
    await bea.app.locator('[aria-label="Send request"]').click();
    await shows(bea.app, 'Request sent to');
    assert.equal(friendship(), 'pending');

    // Ana's app pulls the request and leaves it for her widgets; then it goes away, so the
    // widget's answer waits for the app.
    await showsAll(ana.board, 'Friends', 0, ['New friend request', 'Bea Santos', 'Accept']);
    await ana.closeApp();
    await widget(ana.board, 'Friends', 0).getByRole('button', { name: 'Accept', exact: true }).click();
    await showsNone(ana.board, 'Friends', 0, ['New friend request', 'Accept']);
    // Bea's row in the list: her first name, then what she is doing now.
    await eventually(async () => (await widgetTexts(ana.board, 'Friends'))[0], (text) => /Bea(Free|Busy)/.test(text),
      'Bea in the list of Ana\'s Friends widget', timeout);
    assert.equal(friendship(), 'pending', 'the widget sends nothing itself');

    await openApp(ana);
    await eventually(friendship, (status) => status === 'accepted', 'the friendship once Ana\'s app drained the answer', timeout);

    // Bea's app may hear of the answer live before the refresh; either way her board shows Ana.
    await refreshApp(bea);
    await showsAll(bea.board, 'Friends', 0, ['Friends', 'Ana']);
    assert.deepEqual(await overflowing(ana.board), []);
    assert.deepEqual(await overflowing(bea.board), []);
  });

  test('Ana\'s Free together shows the windows both timetables leave, and Propose opens her meet sheet for Bea then', async () => {
    const { ana } = students;
    const board = ana.board;
    await board.getByLabel('Add Free together Medium', { exact: true }).click();
    await board.getByLabel('Settings of Free together Medium', { exact: true }).click();
    await board.getByRole('radiogroup', { name: 'Day', exact: true }).getByText('Tomorrow', { exact: true }).click();
    await board.getByText('Done', { exact: true }).click();
    await showsAll(board, 'Free together', 0, ['Free together', 'Tomorrow', '10:00–12:00', '2h · you and Bea', 'Propose']);

    await widget(board, 'Free together', 0).getByText('Propose', { exact: true }).click();
    await shows(ana.app, 'Invite to meet');
    await shows(ana.app, `Starts · ${weekday}`);
    await ana.app.waitForFunction(() => document.querySelector('input[type="time"]')?.value === '10:00', null, { timeout });
    // Bea's row in the sheet carries the check of a chosen friend.
    const row = ana.app.locator(`[data-id*="sheet"][data-id$="#${ids.bea}"]`).first();
    await eventually(() => row.locator('.sym').allTextContents(), (symbols) => symbols.includes('check'), 'Bea chosen in the meet sheet', timeout);
    assert.match(await row.textContent(), /Bea Santos/);
    await button(ana.app, 'Close').click();
    await eventually(() => ana.app.evaluate(() => shownText().includes('Invite to meet')), (open) => !open, 'the meet sheet closed', timeout);
  });

  test('Bea invites Ana from her app and writes in its chat; Going on Ana\'s Meetups widget answers, and Bea sees it', async () => {
    const { ana, bea } = students;
    for (const family of ['Small', 'Medium']) await ana.board.getByLabel(`Add Meetups ${family}`, { exact: true }).click();

    await openFriendsTab(bea.app, 'Free together');
    await bea.app.locator(`[role="radiogroup"] >> text="${weekday.slice(0, 3)}"`).first().click();
    await shows(bea.app, '10:00 – 12:00');
    await button(bea.app, 'Suggest').click();
    await shows(bea.app, 'Invite to meet');
    await field(bea.app, 'Place').fill('Library');
    await button(bea.app, 'Done').click();
    await shows(bea.app, 'Sent to Ana');
    const meetupID = backend.sql(`select id from public.meetups where organizer_id = :'id'`, { id: ids.bea })[0]?.[0];
    assert.ok(meetupID, 'the meetup on the backend');
    await button(bea.app, 'See invitation').click();
    await bea.app.getByRole('button', { name: /^Chat/ }).first().click();
    await field(bea.app, 'Message').fill('Third floor, by the window');
    await button(bea.app, 'Send').click();
    await eventually(() => backend.sql(`select count(*) from public.meetup_messages where meetup_id = :'id'`, { id: meetupID })[0][0],
      (count) => count === '1', 'Bea\'s chat line on the backend', timeout);
    await button(bea.app, 'Back').click();
    await shows(bea.app, 'No reply yet');

    // An invitation shows no chat line: it shows who asks, where and when.
    await refreshApp(ana);
    await showsAll(ana.board, 'Meetups', 0, ['Invitation', 'Bea asks you', 'Library', '10:00–11:00', 'Going']);
    await showsAll(ana.board, 'Meetups', 1, ['Invitation', 'Library', 'From Bea', 'Tomorrow']);
    await ana.closeApp();
    await widget(ana.board, 'Meetups', 0).getByText('Going', { exact: true }).click();
    for (const index of [0, 1]) await showsNone(ana.board, 'Meetups', index, ['Invitation']);
    await showsAll(ana.board, 'Meetups', 0, ['Meetup', 'Library', 'Going']);
    await showsAll(ana.board, 'Meetups', 1, ['Next meetup', 'Library', 'with Bea']);
    assert.equal(answerOf(meetupID), 'pending', 'the widget sends nothing itself');
    await openApp(ana);
    await eventually(() => answerOf(meetupID), (status) => status === 'accepted', 'Ana\'s answer once her app drained it', timeout);

    // Bea's invitation, open in her app, lists Ana as having accepted.
    await shows(bea.app, 'Accepted');

    // Once Ana has read the chat in her app, the plan on her widget shows its latest line.
    await openFriendsTab(ana.app, 'Meetings');
    await ana.app.getByText('Library', { exact: true }).first().click();
    await ana.app.getByRole('button', { name: /^Chat/ }).first().click();
    await shows(ana.app, 'Third floor, by the window');
    await showsAll(ana.board, 'Meetups', 0, ['Library', 'Bea: Third floor, by the window', 'In the chat']);
    await showsAll(ana.board, 'Meetups', 1, ['Next meetup', 'Library', 'Chat', 'Bea: Third floor, by the window']);
    assert.deepEqual(await overflowing(ana.board), []);
  });

  test('Ana\'s Notifications widget counts the unread entries of her feed, and a tap opens it', async () => {
    const { ana, bea } = students;
    await ana.board.getByLabel('Add Notifications Medium', { exact: true }).click();
    await showsAll(ana.board, 'Notifications', 0, ['Notifications', 'Bea Santos', 'new']);
    const badge = /(\d+) new/.exec((await widgetTexts(ana.board, 'Notifications'))[0]);
    assert.ok(badge, 'the header counts the unread entries');
    await widget(ana.board, 'Notifications', 0).click({ position: { x: 12, y: 12 } });
    await ana.app.waitForSelector(feedPage, { timeout });
    const unread = await eventually(() => ana.app.locator(`${feedPage} [aria-label^="Unread. "]`).count(), (count) => count >= 1,
      'the unread entries of the feed', timeout);
    assert.equal(Number(badge[1]), unread);
    assert.deepEqual(await overflowing(ana.board), []);

    // With QUORVEL_SCREENSHOTS set, each board's placed widgets are kept there, 390 px wide and as tall as they need.
    if (process.env.QUORVEL_SCREENSHOTS) {
      for (const [key, student] of [['ana', ana], ['bea', bea]]) {
        await student.board.setViewportSize({ width: phone.width, height: 2400 });
        await student.board.locator('[aria-label$=" widget"]').first().scrollIntoViewIfNeeded();
        await student.board.screenshot({ path: `${process.env.QUORVEL_SCREENSHOTS}/two-students-board-${key}-phone.png` });
        await student.board.setViewportSize(phone);
      }
    }
  });
});
