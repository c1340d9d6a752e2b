// Pushes from the real backend reaching the app through its device relay, with two
// students, Ana and Bea, each on a device of their own in a browser context of their own:
// a chat message shown as a message from Bea with her photo (and not at all while Ana
// looks at that chat), a meetup invitation, a friend request and a class change each
// opening their place when tapped, pushes queued while Ana's app was stopped arriving once
// each, and the notification extension's failures (an expired photo link, a photo server
// that stalls past the time limit) leaving the banner without a picture or as it came.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { eventually, waitForText } from './page_waits.mjs';

const phone = { width: 430, height: 900 };
const timeout = 30000;
// A 1×1 PNG, Bea's profile photo.
const photo = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64');
// The notification extension's time for one push (NotificationServiceHost::timeLimitSeconds).
const timeLimitSeconds = 5;

const banner = (page, title) => page.locator(`[aria-label="Notification: ${title}"]`).first();
const field = (page, label) => page.locator(`[aria-label="${label}"] :is(input, textarea)`).first();
const button = (page, name) => page.getByRole('button', { name, exact: true }).first();
const selectedTab = (page, tab) => page.locator(`nav [role="tab"][data-value="${tab}"][aria-selected="true"]`);

// The notifications the device's centre delivered, oldest first, as its file keeps them.
function delivered(device) {
  const file = join(device.home, 'notifications.json');
  return existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')).delivered ?? [] : [];
}
const deliveredBodies = (device) => delivered(device).map((notification) => notification.body);

// Two students who are friends, Bea with a profile photo, and a meetup of Bea's that Ana accepted.
async function twoFriends(backend) {
  const ids = {};
  for (const [key, name] of [['ana', 'Ana Silva'], ['bea', 'Bea Santos']]) {
    const session = await backend.session(`${key}@example.com`);
    ids[key] = session.userId;
    ids[`${key}Session`] = session;
    backend.sql(`update public.profiles set name = :'name' where id = :'id'`, { name, id: session.userId });
  }
  backend.sql(`insert into public.friendships (requester_id, addressee_id, status) values (:'a', :'b', 'accepted')`,
    { a: ids.ana, b: ids.bea });
  const avatarPath = `${ids.bea.toLowerCase()}/avatar.jpg`;
  mkdirSync(join(backend.data, 'storage', 'avatars', ids.bea.toLowerCase()), { recursive: true });
  writeFileSync(join(backend.data, 'storage', 'avatars', avatarPath), photo);
  backend.sql(`insert into storage.objects (bucket_id, name, owner, owner_id, metadata)
    values ('avatars', :'path', :'id', :'id', '{"mimetype": "image/png"}')`, { path: avatarPath, id: ids.bea });
  backend.sql(`update public.profiles set avatar_path = :'path' where id = :'id'`, { path: avatarPath, id: ids.bea });
  const [[meetupID]] = backend.sql(`insert into public.meetups (organizer_id, place, starts_at)
    values (:'bea', 'Library café', now() + interval '1 day') returning id`, { bea: ids.bea });
  backend.sql(`insert into public.meetup_invitees (meetup_id, user_id, status) values (:'m', :'ana', 'accepted')`,
    { m: meetupID, ana: ids.ana });
  ids.meetup = meetupID;
  return ids;
}

const sendChat = (session, meetup, text) =>
  session.call('POST', '/rest/v1/rpc/send_meetup_message', { p_meetup: meetup, p_body: text });

// The device's relay place is taken once its token is registered; until then a push would wait.
async function registered(backend, userID) {
  await eventually(() => backend.sql(`select count(*) from public.devices where user_id = :'id'`, { id: userID })[0][0],
    (count) => count === '1', 'the registered device', 60000);
}

describe('pushes on two devices', () => {
  let backend;
  let ids;
  const devices = {};
  const pages = {};
  const browsers = [];

  before(async () => {
    backend = await startBackend();
    ids = await twoFriends(backend);
    for (const key of ['ana', 'bea']) {
      devices[key] = await startDevice(backend, { signedInAs: `${key}@example.com`, notificationsAllowed: key === 'ana' });
      const { browser, page } = await openDevice(devices[key], phone);
      browsers.push(browser);
      pages[key] = page;
    }
    await registered(backend, ids.ana);
  });
  after(async () => {
    for (const browser of browsers) await browser.stop();
    for (const device of Object.values(devices)) await device?.dispose();
    await backend?.stop();
  });

  test('Bea writes in the meetup chat: Ana, on another tab, sees a banner from Bea with her photo, and a tap opens the chat', async () => {
    const { ana, bea } = pages;
    await selectedTab(ana, 'today').waitFor({ timeout });
    await bea.click('nav [role="tab"][data-value="friends"]');
    await waitForText(bea, 'Free together', timeout);
    await bea.locator('[role="radiogroup"] >> text=/^Meetings/').first().click();
    await bea.getByText('Library café', { exact: true }).first().click();
    await button(bea, 'Chat').click();
    await field(bea, 'Message').fill('See you at 5');
    const sent = Date.now();
    await button(bea, 'Send').click();

    const shown = banner(ana, 'Bea Santos');
    await shown.waitFor({ timeout });
    console.log(`push delivery: Bea's send to Ana's banner in ${Date.now() - sent} ms`);
    const text = await shown.innerText();
    assert.match(text, /Bea Santos/);
    assert.match(text, /Library café/);
    assert.match(text, /See you at 5/);
    const picture = shown.locator('img[alt="Photo of Bea Santos"]');
    assert.equal(await picture.getAttribute('src'), `data:image/png;base64,${photo.toString('base64')}`);

    await shown.click();
    await field(ana, 'Message').waitFor({ timeout });
    await waitForText(ana, 'See you at 5', timeout);
    await selectedTab(ana, 'friends').waitFor({ timeout });
  });

  test('with Ana on that chat, the next message comes into the chat and no banner shows', async () => {
    const { ana } = pages;
    await sendChat(ids.beaSession, ids.meetup, 'Running late');
    await waitForText(ana, 'Running late', timeout);
    await eventually(() => deliveredBodies(devices.ana), (bodies) => bodies.includes('Running late'), 'the delivered push');
    // The page has drawn what the centre decided by the time a later change reaches it.
    await sendChat(ids.beaSession, ids.meetup, 'Almost there');
    await waitForText(ana, 'Almost there', timeout);
    assert.equal(await banner(ana, 'Bea Santos').count(), 0);
  });

  test('a meetup invitation, a friend request and a class change each arrive as their push and open their place', async () => {
    const { ana } = pages;
    await button(ana, 'Back').click();
    await button(ana, 'Close').click();
    await ana.click('nav [role="tab"][data-value="today"]');
    await selectedTab(ana, 'today').waitFor({ timeout });

    await ids.beaSession.call('POST', '/rest/v1/rpc/send_meetup', {
      p_friend_ids: [ids.ana], p_place: 'Climbing gym', p_starts_at: new Date(Date.now() + 2 * 86400000).toISOString(), p_note: '',
    });
    await banner(ana, 'Meetup invitation').click({ timeout });
    await selectedTab(ana, 'friends').waitFor({ timeout });
    await waitForText(ana, 'Climbing gym', timeout);
    await button(ana, 'Close').click();

    await ana.click('nav [role="tab"][data-value="today"]');
    const cyd = await backend.session('cyd@example.com');
    backend.sql(`update public.profiles set name = 'Cyd Moreau' where id = :'id'`, { id: cyd.userId });
    backend.sql(`select public.send_friend_request(:'cyd', :'ana')`, { cyd: cyd.userId, ana: ids.ana });
    await banner(ana, 'Friend request').click({ timeout });
    await selectedTab(ana, 'friends').waitFor({ timeout });

    await ana.click('nav [role="tab"][data-value="today"]');
    const day = new Date(Date.now() + 3 * 86400000);
    const weekday = (day.getDay() + 6) % 7;
    const date = day.toISOString().slice(0, 10);
    const [[ownClass]] = backend.sql(`insert into public.classes (id, user_id, subject, day, start_time, end_time)
      values (gen_random_uuid(), :'bea', 'Statistics', :day, '10:00', '11:00') returning id`, { bea: ids.bea, day: weekday });
    backend.sql(`insert into public.classes (id, user_id, subject, day, start_time, end_time)
      values (gen_random_uuid(), :'ana', 'Statistics', :day, '10:00', '11:00')`, { ana: ids.ana, day: weekday });
    backend.sql(`update public.profiles set same_class_alert = true where id = :'id'`, { id: ids.bea });
    backend.sql(`insert into public.class_overrides (id, user_id, class_id, date, kind)
      values (gen_random_uuid(), :'bea', :'class', :'date', 'cancelled')`, { bea: ids.bea, class: ownClass, date });
    await banner(ana, 'Class change').click({ timeout });
    await selectedTab(ana, 'calendar').waitFor({ timeout });
  });

  test('three messages while Ana\'s app is stopped arrive once each when it starts again', async () => {
    for (const browser of browsers.splice(0, 1)) await browser.stop();
    await devices.ana.stop();
    for (const text of ['one', 'two', 'three']) await sendChat(ids.beaSession, ids.meetup, text);
    const queued = () => backend.sql(`select count(*) from public.push_outbox where user_id = :'id'`, { id: ids.ana })[0][0];
    assert.equal(queued(), '3');

    const started = Date.now();
    await devices.ana.start();
    const reopened = await openDevice(devices.ana, phone);
    browsers.push(reopened.browser);
    pages.ana = reopened.page;
    await eventually(() => deliveredBodies(devices.ana), (bodies) => bodies.includes('three'), 'the queued pushes', 60000);
    console.log(`push delivery: three queued pushes shown ${Date.now() - started} ms after the app started`);
    assert.equal(queued(), '0');

    // Once more: started again, nothing comes twice; a new message still does.
    for (const browser of browsers.splice(-1, 1)) await browser.stop();
    await devices.ana.restart();
    const again = await openDevice(devices.ana, phone);
    browsers.push(again.browser);
    pages.ana = again.page;
    await sendChat(ids.beaSession, ids.meetup, 'four');
    await eventually(() => deliveredBodies(devices.ana), (bodies) => bodies.includes('four'), 'the next push', 60000);
    const counts = Object.fromEntries(['one', 'two', 'three', 'four'].map(
      (text) => [text, deliveredBodies(devices.ana).filter((body) => body === text).length]));
    assert.deepEqual(counts, { one: 1, two: 1, three: 1, four: 1 });
  });
});

describe('a chat push whose photo cannot be had', () => {
  const started = [];
  after(async () => {
    for (const stop of started.reverse()) await stop();
  });

  // Ana's device on a backend of its own, with Bea as a session that writes.
  async function anaWithBackend(options) {
    const backend = await startBackend(options);
    started.push(() => backend.stop());
    const ids = await twoFriends(backend);
    const device = await startDevice(backend, { signedInAs: 'ana@example.com', notificationsAllowed: true });
    started.push(() => device.dispose());
    const { browser, page } = await openDevice(device, phone);
    started.push(() => browser.stop());
    await registered(backend, ids.ana);
    return { backend, ids, device, page };
  }

  test('with Bea\'s photo link expired, the banner comes without a picture', async () => {
    const { ids, page } = await anaWithBackend({ serviceArgs: ['--avatar-link-lifetime', '0'] });
    await sendChat(ids.beaSession, ids.meetup, 'No photo today');
    const shown = banner(page, 'Bea Santos');
    await shown.waitFor({ timeout });
    assert.match(await shown.innerText(), /No photo today/);
    assert.equal(await shown.locator('img').count(), 0);
  });

  test('with a photo server that stalls past the time limit, the push is shown once as it came and the late result is dropped', async () => {
    let asked = 0;
    let gaveUp = 0;
    const stalling = createServer((request) => {
      asked += 1;
      request.socket.on('close', () => { gaveUp += 1; });
    });
    await new Promise((resolve) => stalling.listen(0, '127.0.0.1', resolve));
    started.push(() => new Promise((resolve) => { stalling.closeAllConnections(); stalling.close(resolve); }));
    const { ids, device, page } = await anaWithBackend({
      serviceArgs: ['--public-url', `http://127.0.0.1:${stalling.address().port}`],
    });
    const sent = Date.now();
    await sendChat(ids.beaSession, ids.meetup, 'Slow photo');
    const shown = banner(page, 'Bea Santos');
    await shown.waitFor({ timeout });
    const waited = Date.now() - sent;
    console.log(`push delivery: with the photo stalling, the banner came after ${waited} ms`);
    assert.ok(asked >= 1, 'the extension asked for the photo');
    assert.ok(waited >= timeLimitSeconds * 1000 - 500, `shown only once the time was up: ${waited} ms`);
    assert.match(await shown.innerText(), /Slow photo/);
    assert.equal(await shown.locator('img').count(), 0);
    // The extension's own request gives up after 8 s; what it finds then is dropped.
    await eventually(() => gaveUp, (count) => count >= 1, 'the photo request given up', 60000);
    const slow = () => delivered(device).filter((notification) => notification.body === 'Slow photo');
    await sendChat(ids.beaSession, ids.meetup, 'After the stall');
    await eventually(() => deliveredBodies(device), (bodies) => bodies.includes('After the stall'), 'the next push', 60000);
    assert.equal(slow().length, 1);
    assert.equal(slow()[0].communication, undefined, 'shown as it came');
  });
});

describe('desktop notifications', () => {
  test('a push is also shown by the desktop\'s notification service where a session bus answers', async () => {
    const bus = spawn('dbus-daemon', ['--session', '--nofork', '--print-address'], { stdio: ['ignore', 'pipe', 'ignore'] });
    const address = await new Promise((resolve) => bus.stdout.once('data', (data) => resolve(data.toString().trim())));
    const service = spawn(process.env.QUORVEL_DESKTOP_NOTIFICATION_SERVER, [], {
      stdio: ['pipe', 'pipe', 'inherit'], env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    });
    let seen = '';
    service.stdout.on('data', (data) => { seen += data.toString(); });
    const backend = await startBackend();
    let device;
    let opened;
    try {
      await eventually(() => seen, (text) => text.startsWith('ready'), 'the notification service on the bus');
      const ids = await twoFriends(backend);
      device = await startDevice(backend, { signedInAs: 'ana@example.com', notificationsAllowed: true,
        environment: { DBUS_SESSION_BUS_ADDRESS: address } });
      // The app registers for pushes once its window is first shown.
      opened = await openDevice(device, phone);
      await registered(backend, ids.ana);
      await sendChat(ids.beaSession, ids.meetup, 'On the desktop too');
      const line = await eventually(() => seen.split('\n').find((text) => text.includes('On the desktop too')), Boolean,
        'the notification on the desktop');
      assert.match(line, /'Bea Santos'/);
      assert.match(line, /Library café/);
      await banner(opened.page, 'Bea Santos').waitFor({ timeout });
    } finally {
      await opened?.browser.stop();
      await device?.dispose();
      await backend.stop();
      service.stdin.end();
      bus.kill();
    }
  });
});
