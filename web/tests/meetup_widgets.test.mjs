// The Free together and Meetups widgets of Ana's board in headless Chromium, against the
// real backend with Ana's app on the same home and Bea, her friend, on the backend: Ana
// is in class tomorrow from 08:00 to 10:00 and Bea from 12:00 to 14:00, so Free together
// set to tomorrow finds 10:00–12:00 and 14:00–19:00, and its Propose button opens Ana's
// meet sheet with Bea, the day and the time filled in. Bea invites Ana to the library and
// writes in its chat: Ana's Meetups widget shows the invitation, Going on the widget
// answers it at once on the board, and on the backend once Ana's app drains the action;
// once Ana has read the chat in the app, the plan shows its latest line.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice, startWidgets } from './app_harness.mjs';
import { eventually, waitForText } from './page_waits.mjs';

const timeout = 60_000;
const phone = { width: 390, height: 844 };
const wideDesktop = { width: 1440, height: 900 };

// The clocks stay at the real start of the test, as the backend judges a meetup's start
// by its own clock; everything compared happens tomorrow.
const startedAt = Date.now();
const iso = (milliseconds) => new Date(milliseconds).toISOString().replace(/\.\d{3}Z$/, 'Z');
const now = iso(startedAt);
const tomorrow = new Date(startedAt + 86400000);
const tomorrowAt = (time) => `${iso(tomorrow.getTime()).slice(0, 10)}T${time}:00Z`;
const weekdayIndex = (tomorrow.getUTCDay() + 6) % 7;
const weekday = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'][weekdayIndex];

const widgetTexts = (page, name) => page.$$eval(`[aria-label="${name} widget"]`, (views) => views.map((view) => view.textContent));
// Waits until the `index`th placed widget of `name` shows every one of `texts`.
async function showsAll(page, name, index, texts) {
  await eventually(async () => (await widgetTexts(page, name))[index] ?? '', (text) => texts.every((each) => text.includes(each)),
    `${name} ${index} showing ${texts.join(', ')}`, timeout);
}
// The placed widgets' texts that reach past their widget's frame.
const overflowing = (page) => page.evaluate(() => [...document.querySelectorAll('[aria-label$=" widget"]')].flatMap((view) => {
  const frame = view.getBoundingClientRect();
  return [...view.querySelectorAll('.t')].filter((text) => {
    const box = text.getBoundingClientRect();
    return box.width > 0 && (box.left < frame.left - 1 || box.right > frame.right + 1 || box.top < frame.top - 1 || box.bottom > frame.bottom + 1);
  }).map((text) => `${view.getAttribute('aria-label')}: ${text.textContent}`);
}));
// With QUORVEL_SCREENSHOTS set, the board is kept there in each rendering mode, one picture per placed widget.
async function keepScreenshots(page, name) {
  if (!process.env.QUORVEL_SCREENSHOTS) return;
  for (const [mode, title] of [['Full colour', 'full'], ['Accented', 'accented'], ['Vibrant', 'vibrant']]) {
    await page.getByText(mode, { exact: true }).click();
    const placed = page.locator('[aria-label$=" widget"]');
    for (let index = 0; index < await placed.count(); index += 1) {
      await placed.nth(index).scrollIntoViewIfNeeded();
      await placed.nth(index).screenshot({ path: `${process.env.QUORVEL_SCREENSHOTS}/${name}-${title}-${index}.png` });
    }
  }
  await page.getByText('Full colour', { exact: true }).click();
}

describe('the Free together and Meetups widgets of two friends', () => {
  let backend;
  let ana;
  const ids = {};
  const running = [];
  let meetupID;

  before(async () => {
    backend = await startBackend();
    for (const [key, name] of [['ana', 'Ana Silva'], ['bea', 'Bea Santos']]) {
      ids[key] = (await backend.session(`${key}@example.com`)).userId;
      backend.sql(`update public.profiles set name = :'name' where id = :'id'`, { name, id: ids[key] });
    }
    backend.sql(`insert into public.friendships (requester_id, addressee_id, status) values (:'a', :'b', 'accepted')`, { a: ids.ana, b: ids.bea });
    for (const [key, subject, start, end] of [['ana', 'Statistics', '08:00', '10:00'], ['bea', 'Chemistry', '12:00', '14:00']]) {
      backend.sql(`insert into public.classes (id, user_id, subject, day, start_time, end_time)
        values (gen_random_uuid(), :'id', :'subject', :day, :'start', :'end')`, { id: ids[key], subject, day: weekdayIndex, start, end });
    }
    ana = await startDevice(backend, { signedInAs: 'ana@example.com', now });
  });
  after(async () => {
    for (const each of running.reverse()) await each.stop();
    await ana?.dispose();
    await backend?.stop();
  });

  async function board(viewport) {
    const widgets = await startWidgets(ana, { now });
    running.push(widgets);
    const opened = await openDevice(widgets, viewport);
    running.push(opened.browser);
    return opened.page;
  }
  async function app() {
    const opened = await openDevice(ana, phone);
    running.push(opened.browser);
    await opened.page.waitForFunction(() => document.querySelector('nav [role="tab"]'), null, { timeout });
    return opened.page;
  }
  // Free together set to look at tomorrow, in `family`.
  async function placeFreeTogether(page, family) {
    await page.getByLabel(`Add Free together ${family}`, { exact: true }).click();
    await page.getByLabel(`Settings of Free together ${family}`, { exact: true }).click();
    await page.getByRole('radiogroup', { name: 'Day', exact: true }).getByText('Tomorrow', { exact: true }).click();
    await page.getByText('Done', { exact: true }).click();
  }

  test('Meetups shows Bea\'s invitation, and Going on the widget answers it', async () => {
    const appPage = await app();
    const started = tomorrowAt('16:00');
    meetupID = backend.sql(`insert into public.meetups (organizer_id, place, starts_at) values (:'id', 'Library', :'at') returning id`,
      { id: ids.bea, at: started })[0][0];
    backend.sql(`insert into public.meetup_invitees (meetup_id, user_id) values (:'meetup', :'ana')`, { meetup: meetupID, ana: ids.ana });
    // The app learns of the invitation when its friends and meetups are refreshed.
    await appPage.reload();
    await appPage.waitForFunction(() => document.querySelector('nav [role="tab"]'), null, { timeout });

    for (const [viewport, name] of [[phone, 'phone'], [wideDesktop, 'desktop']]) {
      const page = await board(viewport);
      if (name === 'phone') {
        for (const family of ['Small', 'Medium', 'Large']) await page.getByLabel(`Add Meetups ${family}`, { exact: true }).click();
      }
      await showsAll(page, 'Meetups', 0, ['Invitation', 'Bea asks you', 'Library', '16:00–17:00 · 2 going', 'Going']);
      await showsAll(page, 'Meetups', 1, ['Invitation', 'Library', 'From Bea', 'Tomorrow']);
      await showsAll(page, 'Meetups', 2, ['Meetups', '1 to answer', 'Waiting for you', 'Library', `Tomorrow · 16:00 · from Bea`]);
      assert.deepEqual(await overflowing(page), []);
      await keepScreenshots(page, `meetups-invitation-${name}`);
    }

    // Bea writes in the meetup's chat while Ana's app runs: the widgets count the unread message.
    backend.sql(`insert into public.meetup_messages (meetup_id, sender_id, body) values (:'meetup', :'bea', 'Third floor, by the window')`,
      { meetup: meetupID, bea: ids.bea });
    const page = await board(phone);
    await page.locator('[aria-label="Meetups widget"]').first().getByText('Going', { exact: true }).click();
    // The widget process answers at once: the invitation is a plan now, its unread message counted.
    await showsAll(page, 'Meetups', 0, ['Meetup1', 'Library', 'Going']);
    await showsAll(page, 'Meetups', 2, ['Meetups', '1 coming up', 'Coming up', 'Tomorrow · 16:00 · with Bea']);
    const answer = () => backend.sql(`select status from public.meetup_invitees where meetup_id = :'meetup' and user_id = :'ana'`,
      { meetup: meetupID, ana: ids.ana })[0]?.[0];
    assert.equal(answer(), 'pending');
    // The app performs the queued answer when its page is next active.
    const drained = await app();
    await eventually(answer, (status) => status === 'accepted', 'the accepted invitation on the backend', timeout);

    // Once Ana has read the chat in the app, the widgets show its latest line.
    await drained.click('nav [role="tab"][data-value="friends"]');
    await drained.locator('[role="radiogroup"] >> text=/^Meetings/').first().click();
    await drained.getByText('Library', { exact: true }).first().click();
    await drained.getByRole('button', { name: /^Chat/ }).first().click();
    await waitForText(drained, 'Third floor, by the window', timeout);
    await showsAll(page, 'Meetups', 0, ['Library', 'Bea: Third floor, by the window', 'In the chat']);
    await showsAll(page, 'Meetups', 1, ['Next meetup', 'Library', 'with Bea', 'Chat', 'Bea: Third floor, by the window']);
    await showsAll(page, 'Meetups', 2, ['Coming up', 'Tomorrow · 16:00 · with Bea', 'Bea: Third floor, by the window']);
    assert.deepEqual(await overflowing(page), []);
    await keepScreenshots(page, 'meetups-plan-phone');
  });

  test('Free together shows the windows the two timetables leave, and Propose opens the meet sheet with them', async () => {
    for (const [viewport, name] of [[phone, 'phone'], [wideDesktop, 'desktop']]) {
      const page = await board(viewport);
      if (name === 'phone') {
        for (const family of ['Medium', 'Large']) await placeFreeTogether(page, family);
      }
      await showsAll(page, 'Free together', 0, ['Free together', 'Tomorrow', '10:00–12:00', '2h · you and Bea', 'Propose']);
      await showsAll(page, 'Free together', 1, ['Free together', 'Tomorrow', '10:00–12:00', '2h · you and Bea', '14:00–19:00', '5h · you and Bea']);
      assert.deepEqual(await overflowing(page), []);
      await keepScreenshots(page, `free-together-${name}`);
    }

    const appPage = await app();
    const page = await board(phone);
    await page.locator('[aria-label="Free together widget"]').first().getByText('Propose', { exact: true }).click();
    await waitForText(appPage, 'Invite to meet', timeout);
    await waitForText(appPage, `Starts · ${weekday}`, timeout);
    await appPage.waitForFunction(() => document.querySelector('input[type="time"]')?.value === '10:00', null, { timeout });
    // Bea is the one invited: sending names her.
    await appPage.locator('[aria-label="Place"] :is(input, textarea)').first().fill('Cafe');
    await appPage.getByRole('button', { name: 'Done', exact: true }).first().click();
    await waitForText(appPage, 'Sent to Bea', timeout);
  });
});
