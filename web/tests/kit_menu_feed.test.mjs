// The cafeteria menu, the notification feed and the Student Kit in headless Chromium,
// against the real quorvel and backend. Ada studies at the Fast Track school with a
// verified address; Bob, a second user, reaches her feed through the service's own API.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const desktop = { width: 1280, height: 800 };
const phone = { width: 390, height: 844 };
const fastTrackUrl = 'https://fasttrack.example/quorvel';

// The schema seeds the menu for the weekdays around the day it was installed: the
// device's clock stands on the last weekday up to today, so that day has a menu.
function lastWeekdayAtEleven() {
  const day = new Date();
  day.setUTCHours(11, 0, 0, 0);
  while (day.getUTCDay() === 0 || day.getUTCDay() === 6) day.setUTCDate(day.getUTCDate() - 1);
  return day;
}

const shows = (page, text) => page.waitForFunction((expected) => shownText().includes(expected), text);
const gone = (page, text) => page.waitForFunction((expected) => !shownText().includes(expected), text);
const openTab = (page, value) => page.click(`nav [role="tab"][data-value="${value}"]`);
const selectedTab = (page) => page.$eval('nav [role="tab"][aria-selected="true"]', (tab) => tab.getAttribute('data-value'));
const row = (page, text) => page.locator(`[aria-label*="${text}"]`).first();

// Until `check` holds, or 30 s have passed: the app writes to the backend in the background,
// and a machine running every test at once can take far longer than usual.
async function eventually(check, timeout = 30_000) {
  const end = Date.now() + timeout;
  while (!(await check()) && Date.now() < end) await new Promise((done) => setTimeout(done, 100));
}

describe('the kit, menu and feed pages', () => {
  const now = lastWeekdayAtEleven();
  let backend;
  let device;
  let opened;
  let ada;
  let bob;
  let meetupText;

  before(async () => {
    backend = await startBackend({ fastTrackUrl });
    // Ada joins the Fast Track school and proves her school address before her device starts.
    ada = await backend.session('ada@example.com');
    await ada.call('POST', '/rest/v1/rpc/set_my_university', { p_slug: 'nova-sbe' });
    await ada.call('POST', '/functions/v1/verify-school-email', { action: 'send', email: 'ada@novasbe.pt' });
    const schoolCode = backend.mailedCode('ada@novasbe.pt');
    await ada.call('POST', '/functions/v1/verify-school-email', { action: 'confirm', email: 'ada@novasbe.pt', code: schoolCode });

    // Bob asks to be friends, Ada's other device accepts, and Bob invites her to meet.
    bob = await backend.session('bob@example.com');
    const adaCode = await ada.call('POST', '/rest/v1/rpc/my_friend_code', {});
    const bobCode = await bob.call('POST', '/rest/v1/rpc/my_friend_code', {});
    assert.equal((await bob.call('POST', '/rest/v1/rpc/request_friend_by_code', { p_code: adaCode })).status, 'sent');
    assert.equal((await ada.call('POST', '/rest/v1/rpc/request_friend_by_code', { p_code: bobCode })).status, 'accepted');
    const startsAt = new Date(Date.now() + 2 * 86400000).toISOString();
    const sent = await bob.call('POST', '/rest/v1/rpc/send_meetup',
      { p_friend_ids: [ada.userId], p_place: 'Library café', p_starts_at: startsAt, p_note: '' });
    assert.equal(sent.status, 'sent');
    meetupText = 'bob invited you to meet at Library café';

    device = await startDevice(backend, { signedInAs: 'ada@example.com', now: now.toISOString().replace('.000Z', 'Z') });
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
  });

  test('the menu page shows the week from Monday with today marked and dishes grouped by kind', async () => {
    opened = await openDevice(device, desktop);
    const { page } = opened;
    await page.waitForSelector('nav [role="tab"][data-value="menu"]');
    await openTab(page, 'menu');
    // Today's menu card on the Today page lists the dishes too: wait for the week's grid.
    await page.waitForFunction(() => [...document.querySelectorAll('.grid')]
      .some((grid) => grid.textContent.includes('Monday') && grid.textContent.includes('Chickpea curry')));
    const cards = await page.evaluate(() => {
      const grid = [...document.querySelectorAll('.grid')].find((candidate) => candidate.textContent.includes('Monday'));
      return [...grid.children].map((cell) => cell.textContent);
    });
    assert.ok(cards.length >= 5, `a card per weekday from Monday: ${cards.length}`);
    assert.ok(cards[0].startsWith('Monday'), cards[0]);
    assert.equal(cards.filter((card) => card.includes('Today')).length, 1);
    const today = cards.find((card) => card.includes('Today'));
    const order = ['Soup', 'Meat or fish', 'Vegetarian', 'Nomad'].map((kind) => today.indexOf(kind));
    assert.ok(order.every((at, index) => at >= 0 && (index === 0 || at > order[index - 1])), `kinds in order: ${order}`);
    assert.ok(today.includes('Bacalhau à Brás') && today.includes('Shredded cod with potatoes and egg'));
    await shows(page, 'Updated every weekday morning.');
  });

  test('the day grid has as many columns as the days ask for and the width holds', async () => {
    const { page } = opened;
    // The menu's grid: the one whose cells are the day cards.
    const columns = () => page.evaluate(() => {
      const grid = [...document.querySelectorAll('.grid')].find((candidate) => candidate.textContent.includes('Monday'));
      return [grid.children.length, getComputedStyle(grid).gridTemplateColumns.split(' ').length, grid.clientWidth];
    });
    // Four day cards of 220 pt need a window well wider than the sidebar and them.
    await page.setViewportSize({ width: 1600, height: 900 });
    const [days] = await columns();
    const byDays = days < 3 ? 1 : Math.min(Math.floor((days + 1) / 2), 4);
    // The page re-counts its columns once it has measured itself.
    let wide = (await columns())[1];
    for (let tries = 0; tries < 100 && wide !== byDays; tries++) {
      await new Promise((done) => setTimeout(done, 100));
      wide = (await columns())[1];
    }
    assert.equal(wide, byDays);
    await page.setViewportSize(phone);
    await page.waitForSelector('nav.tabbar');
    let narrow = await columns();
    for (let tries = 0; tries < 100 && narrow[1] !== 1; tries++) {
      await new Promise((done) => setTimeout(done, 100));
      narrow = await columns();
    }
    await page.setViewportSize(desktop);
    assert.equal(narrow[1], 1, `one column on a phone: ${narrow}`);
    await page.waitForSelector('nav.sidebar');
    assert.equal((await columns())[1], wide);
  });

  test('Fast Track opens the link the service hands to a verified student', async () => {
    const { page } = opened;
    await openTab(page, 'menu');
    const context = page.context();
    await context.route('https://fasttrack.example/**', (route) => route.fulfill({ contentType: 'text/html', body: 'Fast Track' }));
    const [fastTrack] = await Promise.all([context.waitForEvent('page'), page.click('[aria-label="Go Fast Track"]')]);
    await fastTrack.waitForLoadState();
    assert.equal(fastTrack.url(), fastTrackUrl);
    await fastTrack.close();
  });

  test("the feed shows the second user's friend request and invitation, and the filters change it", async () => {
    const { page } = opened;
    await openTab(page, 'notifications');
    await shows(page, 'bob wants to share schedules with you');
    await shows(page, meetupText);
    // A filter's button reads its symbol, its title and its unread count.
    const filter = (title) => page.locator('.tab-page button').filter({ hasText: new RegExp(`${title}\\d*$`) }).first();
    assert.match(await filter('All').textContent(), /All2$/);
    assert.match(await filter('Friends').textContent(), /Friends2$/);
    assert.match(await filter('Free time').textContent(), /Free time$/);
    await filter('Free time').click();
    await shows(page, 'No free time updates right now');
    await gone(page, 'bob wants to share schedules with you');
    await filter('Friends').click();
    await shows(page, 'bob wants to share schedules with you');
  });

  test('hover and the context menu show the row actions', async () => {
    const { page } = opened;
    await row(page, meetupText).hover();
    await page.waitForSelector('[aria-label="Remove"]');
    // The hovered row holds the two buttons (another row's may still be fading out).
    assert.equal(await row(page, meetupText).locator('[aria-label="Remove"]').count(), 1);
    assert.equal(await row(page, meetupText).locator('[aria-label="Mark as read"]').count(), 1);
    await page.mouse.move(5, 5);
    await page.waitForFunction(() => !document.querySelector('[aria-label="Remove"]'));
    await row(page, meetupText).click({ button: 'right' });
    const popup = await page.waitForSelector('.ctx-pop:not([hidden])');
    const entries = await popup.textContent();
    assert.ok(entries.includes('Mark as read') && entries.includes('Remove'), entries);
    await page.getByText('Class reminders arrive as regular notifications', { exact: false }).click();
    await page.waitForSelector('.ctx-pop:not([hidden])', { state: 'detached' }).catch(() => {});
  });

  test('a click marks the row read and opens its meetup', async () => {
    const { page } = opened;
    await row(page, meetupText).click();
    await page.waitForFunction(() => document.querySelector('nav [role="tab"][aria-selected="true"]')?.getAttribute('data-value') === 'friends');
    assert.equal(await selectedTab(page), 'friends');
    // The meetup opens as its invitation in a panel over the tab; closing it gives the tab back.
    const closeInvitation = page.locator('[data-id*="#invitation-"][aria-label="Close"]');
    await closeInvitation.click();
    await closeInvitation.waitFor({ state: 'detached' });
    const readOnServer = async () => {
      const rows = await ada.call('GET', '/rest/v1/notifications?select=id,read,payload');
      return rows.find((entry) => entry.payload.kind === 'meetup')?.read;
    };
    await eventually(readOnServer);
    assert.equal(await readOnServer(), true);
  });

  test('a removed row stays removed after a reload', async () => {
    const { page } = opened;
    await openTab(page, 'notifications');
    await shows(page, 'bob wants to share schedules with you');
    await row(page, 'bob wants to share schedules with you').hover();
    await row(page, 'bob wants to share schedules with you').locator('[aria-label="Remove"]').click();
    await gone(page, 'bob wants to share schedules with you');
    const onServer = async () => (await ada.call('GET', '/rest/v1/notifications?select=id,payload')).length;
    await eventually(async () => (await onServer()) <= 1);
    assert.equal(await onServer(), 1);
    await opened.browser.stop();
    await device.restart();
    opened = await openDevice(device, desktop);
    await openTab(opened.page, 'notifications');
    await shows(opened.page, meetupText);
    assert.equal(await opened.page.locator('text=bob wants to share schedules with you').count(), 0);
  });

  test("on a phone, today's menu card lists today's dishes and opens the cafeteria tab", async () => {
    const { page } = opened;
    // The feed's columns are wider than a phone: the phone opens on Today.
    await openTab(page, 'today');
    await page.setViewportSize(phone);
    await page.waitForSelector('nav.tabbar');
    await shows(page, "Today's menu");
    await shows(page, 'Shredded cod with potatoes and egg · Chickpea curry · Chicken wrap');
    await page.getByText("Today's menu", { exact: true }).click();
    await shows(page, 'Cafeteria menu');
  });

  test('the Today banner opens the Student Kit, whose tile opens its detail sheet', async () => {
    const { page } = opened;
    await openTab(page, 'today');
    await page.getByText('Student Kit', { exact: true }).click();
    await shows(page, 'What is worth setting up when you arrive, and why.');
    assert.equal(await page.locator('[aria-label^="Partner: "], [aria-label^="Guide: "]').count(), 8);
    await page.click('[aria-label^="Guide: Free public transport for students up to 23"]');
    await shows(page, 'Bring your ID and a proof of enrollment issued by your university');
    await shows(page, 'Official source');
    await page.click('[aria-label="Students riding a yellow tram in Lisbon"] [aria-label="Close"]');
    await gone(page, 'Bring your ID and a proof of enrollment issued by your university');
    await page.click('[aria-label="Back"]');
    await gone(page, 'What is worth setting up when you arrive, and why.');
  });
});
