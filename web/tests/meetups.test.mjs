// Three students who are friends, Ana, Bea and Cyd, on three devices in three browser
// contexts against the real backend: Ana proposes a meetup from free together, Bea
// accepts and Cyd declines it live, and the three talk in its chat (optimistic sending,
// live arrival, the unread badge, older pages and a refused text).
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { findLayoutFaults } from './layout_faults.mjs';
import { eventually, settled } from './page_waits.mjs';

const phone = { width: 430, height: 900 };

// The devices' clocks stay at the real start of the test, as the backend judges starts
// and sessions by its own clock; the meetup is planned for tomorrow, whose free
// windows all lie ahead.
const now = new Date().toISOString().replace(/\.\d{3}Z$/, 'Z');
const tomorrow = new Date(Date.now() + 86400000);
const weekdayIndex = (tomorrow.getDay() + 6) % 7;
const weekday = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'][weekdayIndex];

// Waits for the page to show (or no longer show) `text`; a timeout names the text and what the page shows.
async function waitText(page, text, present) {
  try {
    await page.waitForFunction(([expected, wanted]) => shownText().includes(expected) === wanted, [text, present],
      { timeout: 30000 });
  } catch (error) {
    const shown = await page.evaluate(() => document.body.innerText).catch(() => '');
    throw new Error(`${present ? 'never showed' : 'still shows'} "${text}"; the page shows:\n${shown}`, { cause: error });
  }
}
const shows = (page, text) => waitText(page, text, true);
const gone = (page, text) => waitText(page, text, false);
const button = (page, name) => page.getByRole('button', { name, exact: true }).first();
const segment = (page, name) => page.locator(`[role="radiogroup"] >> text=/^${name}/`).first();

// The friends tab in `mode` ("Free together", "Meetings"), once the friends have loaded.
async function openFriends(page, mode) {
  await page.click('nav [role="tab"][data-value="friends"]');
  await shows(page, 'Free together');
  await segment(page, mode).click();
}

// The text field labelled `label`.
const field = (page, label) => page.locator(`[aria-label="${label}"] :is(input, textarea)`).first();

// The sheet's time pickers, in order: the start, then the end.
async function setTime(page, index, time) {
  await page.locator('input[type="time"]').nth(index).fill(time);
  await page.waitForFunction(([at, wanted]) => document.querySelectorAll('input[type="time"]')[at]?.value === wanted, [index, time],
    { timeout: 30000 });
}

describe('meetups and chat on three devices', () => {
  let backend;
  const devices = {};
  const pages = {};
  const opened = [];
  const people = { ana: 'Ana Silva', bea: 'Bea Santos', cyd: 'Cyd Moreau' };
  const ids = {};
  let meetupID;

  before(async () => {
    backend = await startBackend();
    for (const [key, name] of Object.entries(people)) {
      const session = await backend.session(`${key}@example.com`);
      ids[key] = session.userId;
      backend.sql(`update public.profiles set name = :'name' where id = :'id'`, { name, id: session.userId });
    }
    for (const [first, second] of [['ana', 'bea'], ['ana', 'cyd'], ['bea', 'cyd']]) {
      backend.sql(`insert into public.friendships (requester_id, addressee_id, status) values (:'a', :'b', 'accepted')`,
        { a: ids[first], b: ids[second] });
    }
    // Bea has a class tomorrow from 10:00 to 11:00.
    backend.sql(`insert into public.classes (id, user_id, subject, day, start_time, end_time)
      values (gen_random_uuid(), :'id', 'Statistics', :day, '10:00', '11:00')`, { id: ids.bea, day: weekdayIndex });
    for (const key of Object.keys(people)) {
      devices[key] = await startDevice(backend, { signedInAs: `${key}@example.com`, now });
      const { browser, page } = await openDevice(devices[key], phone);
      opened.push(browser);
      pages[key] = page;
    }
  });
  after(async () => {
    for (const browser of opened) await browser.stop();
    for (const device of Object.values(devices)) await device?.dispose();
    await backend?.stop();
  });

  test('Ana proposes from free together, with a warning for the friend in class', async () => {
    const ana = pages.ana;
    await openFriends(ana, 'Free together');
    await ana.locator(`[role="radiogroup"] >> text="${weekday.slice(0, 3)}"`).first().click();
    await shows(ana, '08:00 – 10:00');
    await button(ana, 'Suggest').click();
    await shows(ana, 'Invite to meet');
    await shows(ana, `Starts · ${weekday}`);
    await field(ana, 'Place').fill('Library café');
    await setTime(ana, 0, '10:00');
    await shows(ana, 'Heads up');
    await shows(ana, 'Bea is not free from 10:00 to 11:00.');
    await button(ana, 'Invite').click();
    await shows(ana, 'In class at this time');
    await button(ana, 'Done').click();
    await shows(ana, 'Sent to Bea, Cyd');
    const stored = backend.sql(`select id from public.meetups where organizer_id = :'id'`, { id: ids.ana });
    assert.equal(stored.length, 1);
    meetupID = stored[0][0];
    await button(ana, 'See invitation').click();
    await shows(ana, 'Invited · 2 no reply yet');
    await button(ana, 'Close').click();
    await gone(ana, 'Invited · 2 no reply yet');
  });

  test('Bea accepts and Cyd declines live, and Ana sees both answers', async () => {
    const { bea, cyd, ana } = pages;
    await openFriends(bea, 'Meetings');
    await shows(bea, '1 waiting for your answer');
    await shows(bea, 'From Ana');
    await button(bea, 'Accept').click();
    await shows(bea, 'Accepted');
    await gone(bea, '1 waiting for your answer');

    await openFriends(cyd, 'Meetings');
    await shows(cyd, '1 waiting for your answer');
    await button(cyd, 'Decline').click();
    await shows(cyd, 'Declined');

    await openFriends(ana, 'Meetings');
    await ana.getByText('Library café', { exact: true }).first().click();
    await shows(ana, 'Invited · 1 accepted · 1 declined');
    assert.deepEqual(backend.sql(`select status from public.meetup_invitees where meetup_id = :'id' order by status`, { id: meetupID }),
      [['accepted'], ['declined']]);
  });

  test("the invitation's answer picker fills the chosen answer and draws its title to stand on the fill", async () => {
    const shots = process.env.QUORVEL_SHOTS ?? '/tmp';
    // The standard theme's online green under the accent's dark text, and its red under white.
    for (const [key, answer, fill, title] of [['bea', 'accepted', 'rgb(48, 194, 106)', 'rgb(10, 10, 15)'],
      ['cyd', 'declined', 'rgb(229, 72, 77)', 'rgb(255, 255, 255)']]) {
      const page = pages[key];
      await page.getByText('Library café', { exact: true }).first().click();
      // Not the copy of a page that is leaving, which the page keeps while it moves out.
      const chosen = page.locator('[role="radiogroup"][aria-label="Your answer"]:not(#q-exit *) .seg-item[aria-pressed="true"]');
      await chosen.waitFor();
      for (const [name, viewport] of [['phone', { width: 390, height: 844 }], ['desktop', { width: 1440, height: 900 }]]) {
        await page.setViewportSize(viewport);
        // The new width draws the sheet again: the item read may be one the next frame replaces.
        const look = await eventually(() => chosen.evaluate((item) => ({ fill: getComputedStyle(item).backgroundColor, title: getComputedStyle(item).color })),
          (seen) => seen.fill !== '', `the ${answer} answer's look at ${name} size`);
        assert.deepEqual(look, { fill, title }, `${answer} at ${name} size`);
        // Pictured once the sheet has come to rest (endless animations aside).
        await page.waitForFunction(() => document.getAnimations()
          .every((animation) => animation.playState !== 'running' || animation.effect?.getTiming().iterations === Infinity));
        await page.screenshot({ path: `${shots}/answer-${answer}-${name}.png` });
      }
      await page.setViewportSize(phone);
      await page.locator('.pres-sheet:not(#q-exit *)').getByRole('button', { name: 'Close', exact: true }).click();
      await chosen.waitFor({ state: 'detached' });
    }
  });

  test('a chat message shows dimmed, then confirmed, and arrives live; opening the chat clears the badge', async () => {
    const { ana, bea, cyd } = pages;
    await button(ana, 'Chat').click();
    await shows(ana, 'No messages yet');

    await bea.getByText('Library café', { exact: true }).first().click();
    await button(bea, 'Chat').click();
    await shows(bea, 'Say something about the plan.');
    // Every opacity the new bubble is drawn with, as the page shows them.
    await bea.evaluate(() => {
      window.bubbleOpacities = [];
      const look = () => {
        for (const element of document.querySelectorAll('span.t')) {
          if (element.firstChild?.nodeValue === 'On my way') window.bubbleOpacities.push(Number(getComputedStyle(element).opacity));
        }
      };
      new MutationObserver(look).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
    });
    await field(bea, 'Message').fill('On my way');
    await button(bea, 'Send').click();
    await bea.waitForFunction(() => window.bubbleOpacities.includes(1), null, { timeout: 30000 }).catch(() => {});
    const seen = await bea.evaluate(() => window.bubbleOpacities);
    assert.ok(seen.includes(1), `confirmed: ${seen}`);
    assert.ok(seen.includes(0.6), `dimmed while it is sent: ${seen}`);
    await shows(ana, 'On my way');

    const badge = cyd.locator('[aria-label="1 unread messages"]').first();
    await badge.waitFor({ state: 'attached', timeout: 30000 });
    await cyd.getByText('Library café', { exact: true }).first().click();
    // The chat row's name carries its unread badge.
    await cyd.getByRole('button', { name: /^Chat/ }).first().click();
    await shows(cyd, 'On my way');
    await button(cyd, 'Back').click();
    await button(cyd, 'Close').click();
    await gone(cyd, 'Invited · 1 accepted · 1 declined');
    await cyd.locator('[aria-label="1 unread messages"]').waitFor({ state: 'detached', timeout: 30000 });
  });

  test('more than 40 messages bring "Earlier messages", and a filtered text comes back', async () => {
    const { bea, ana } = pages;
    backend.sql(`insert into public.meetup_messages (meetup_id, sender_id, body, created_at)
      select :'meetup', :'sender', 'Old message ' || n, now() - make_interval(secs => 1000 - n) from generate_series(1, 45) n`,
      { meetup: meetupID, sender: ids.cyd });
    await button(ana, 'Back').click();
    await button(ana, 'Chat').click();
    await shows(ana, 'Earlier messages');
    await shows(ana, 'Old message 45');
    assert.ok(!(await ana.evaluate(() => shownText().includes('Old message 3 '))));
    await button(ana, 'Earlier messages').click();
    await shows(ana, 'Old message 1');
    await gone(ana, 'Earlier messages');

    await field(bea, 'Message').fill('oh shit, late');
    await button(bea, 'Send').click();
    await shows(bea, "That message can't be sent. Please reword it.");
    await bea.waitForFunction(() => document.querySelector('[aria-label="Message"]')?.value === 'oh shit, late'
      || [...document.querySelectorAll('textarea, input')].some((field) => field.value === 'oh shit, late'), null, { timeout: 30000 });
  });

  test('a message written while the service is away offers a retry and is sent once it is back', async () => {
    const { bea } = pages;
    await backend.stopService();
    await field(bea, 'Message').fill('Are you still there?');
    await button(bea, 'Send').click();
    await shows(bea, 'Not sent. Tap to retry');
    await backend.startService();
    await bea.getByText('Not sent. Tap to retry', { exact: true }).click();
    await gone(bea, 'Not sent. Tap to retry');
    await shows(bea, 'Are you still there?');
    // The retry line goes as the message is sent again, before the service has stored it.
    const stored = () => backend.sql(`select count(*) from public.meetup_messages where body = 'Are you still there?'`);
    await eventually(stored, (rows) => rows[0][0] !== '0', 'the message in the service');
    assert.deepEqual(stored(), [['1']]);
  });

  // The chat has no layout of its own for wide windows: in the side panel of a desktop window
  // as in the bottom sheet of a phone, its messages fill the sheet above the field and Send.
  test('the chat fills its sheet and takes a message at a phone and a desktop width', async () => {
    const { cyd, ana } = pages;
    const shots = process.env.QUORVEL_LAYOUT_SHOTS;
    for (const viewport of [{ width: 390, height: 844 }, { width: 1440, height: 900 }]) {
      await cyd.setViewportSize(viewport);
      await openFriends(cyd, 'Meetings');
      await cyd.getByText('Library café', { exact: true }).first().click();
      await cyd.getByRole('button', { name: /^Chat/ }).first().click();
      await shows(cyd, 'Are you still there?');
      await settled(cyd);
      const list = await cyd.evaluate(() => {
        const shown = (element) => element.getClientRects().length > 0 && !element.closest('[aria-hidden="true"], .tab-parked');
        const bubble = [...document.querySelectorAll('.t')].find((text) => text.textContent === 'Are you still there?' && shown(text));
        const scroller = bubble?.closest('.sc');
        const send = [...document.querySelectorAll('[aria-label="Send"]')].find(shown)?.getBoundingClientRect();
        return scroller && send && { height: scroller.getBoundingClientRect().height, bottom: scroller.getBoundingClientRect().bottom, sendTop: send.top };
      });
      assert.ok(list, 'the chat shows its messages in a scrolling list with Send below');
      assert.ok(list.height > viewport.height / 2, `${viewport.width} px: the messages get ${list.height} px of a ${viewport.height} px window`);
      assert.ok(list.bottom <= list.sendTop + 1, `${viewport.width} px: the list reaches ${list.bottom}, over Send at ${list.sendTop}`);
      if (shots) await cyd.screenshot({ path: `${shots}/chat-${viewport.width}.png` });
      assert.deepEqual(await findLayoutFaults(cyd), [], `${viewport.width} px`);
      const text = `Seen at ${viewport.width} px`;
      await field(cyd, 'Message').fill(text);
      // A real click: it lands only when nothing covers Send.
      await button(cyd, 'Send').click();
      await shows(ana, text);
      // Back is named for the page it goes back to where that page has a title, as in the side panel.
      await cyd.getByRole('button', { name: /^(Back|Invitation)$/ }).first().click();
      await button(cyd, 'Close').click();
      await gone(cyd, 'Are you still there?');
    }
    await cyd.setViewportSize(phone);
  });
});
