// Intents and links between processes on one home, against the real backend: the widget
// program's command line runs intents beside Bea's running app, a shortcut's route is
// taken while fresh and dropped when stale, a meetup answer given in the widget process
// waits in the queue until the app performs it (or drops it after a week), the same
// answer through the app's host is performed at once, and quorvel: links opened with
// xdg-open reach the running app.
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { eventually, waitForText } from './page_waits.mjs';

const run = promisify(execFile);
const phone = { width: 430, height: 900 };

// The devices' clocks stay at the real start of the test, as the backend judges a
// meetup's start by its own clock; the meetup is tomorrow.
const startedAt = Date.now();
const iso = (milliseconds) => new Date(milliseconds).toISOString().replace(/\.\d{3}Z$/, 'Z');
const now = iso(startedAt);
const tomorrowAtThree = `${iso(startedAt + 86400000).slice(0, 10)}T15:00:00Z`;

const shows = (page, text) => waitForText(page, text, 30000);
const segment = (page, name) => page.locator(`[role="radiogroup"] >> text=/^${name}/`).first();
const presentation = '[aria-label="Student card, presentation mode"]';

// `quorvel-widgets intent ...` on the device's home, its clock at `at` (the app's, unless given).
function widgets(device, words, at = now) {
  return execFileSync(process.env.QUORVEL_WIDGETS_PROGRAM, ['--home', device.home, '--now', at, 'intent', ...words],
    { env: device.env, encoding: 'utf8' });
}

// A value of the home's shared suite as its text, or undefined.
function stored(device, key) {
  const folder = join(device.home, 'defaults');
  const file = readdirSync(folder).find((name) => name.endsWith('.json'));
  const entry = JSON.parse(readFileSync(join(folder, file), 'utf8'))[key];
  if (entry === undefined) return undefined;
  return entry.data !== undefined ? Buffer.from(entry.data, 'base64').toString('utf8') : entry;
}
const queue = (device) => JSON.parse(stored(device, 'quorvel.widgetactions.v1') ?? '[]');

describe('intents and links between processes on one home', () => {
  let backend;
  let bea;
  let ana;
  let beaOpen;
  const ids = {};
  let meetupID;
  const people = { ana: 'Ana Silva', bea: 'Bea Santos', cyd: 'Cyd Moreau' };
  const sessions = {};
  const opened = [];

  const answerOf = () => backend.sql(`select status from public.meetup_invitees where meetup_id = :'id' and user_id = :'user'`,
    { id: meetupID, user: ids.bea })[0][0];
  async function openBea() {
    beaOpen = await openDevice(bea, phone);
    opened.push(beaOpen.browser);
    return beaOpen.page;
  }
  async function closeBea() {
    await beaOpen.browser.stop();
    beaOpen = null;
  }

  before(async () => {
    backend = await startBackend();
    for (const [key, name] of Object.entries(people)) {
      sessions[key] = await backend.session(`${key}@example.com`);
      ids[key] = sessions[key].userId;
      backend.sql(`update public.profiles set name = :'name' where id = :'id'`, { name, id: ids[key] });
    }
    backend.sql(`insert into public.friendships (requester_id, addressee_id, status) values (:'a', :'b', 'accepted')`,
      { a: ids.ana, b: ids.bea });
    meetupID = backend.sql(`insert into public.meetups (organizer_id, place, starts_at) values (:'id', 'Library café', :'at') returning id`,
      { id: ids.ana, at: tomorrowAtThree })[0][0];
    backend.sql(`insert into public.meetup_invitees (meetup_id, user_id) values (:'meetup', :'user')`, { meetup: meetupID, user: ids.bea });
    bea = await startDevice(backend, { signedInAs: 'bea@example.com', now });
    // Bea's card photo, kept on her device.
    await bea.stop();
    mkdirSync(join(bea.home, 'Quorvel'), { recursive: true });
    execFileSync(process.env.QUORVEL_DRAW_CARD_PROGRAM, [join(bea.home, 'Quorvel', 'card-front.jpg')]);
    await bea.start();
  });
  after(async () => {
    for (const browser of opened) await browser.stop().catch(() => {});
    await bea?.dispose();
    await ana?.dispose();
    await backend?.stop();
  });

  test('the list offers only "Open Quorvel" as discoverable', () => {
    const heads = widgets(bea, ['list']).split('\n').filter((line) => line && !line.startsWith(' '));
    assert.ok(heads.length >= 22, heads.join('\n'));
    assert.deepEqual(heads.filter((line) => / discoverable/.test(line)), ['OpenAppIntent "Open Quorvel" discoverable, opens the app']);
  });

  test('a shortcut run beside the open page presents the card; one left 31 s before the page opens does nothing', async () => {
    const page = await openBea();
    await page.locator('nav [role="tab"]').first().waitFor();
    widgets(bea, ['OpenShortcutIntent', 'target=presentCard']);
    await page.locator(presentation).waitFor({ timeout: 30000 });
    await closeBea();

    widgets(bea, ['OpenShortcutIntent', 'target=presentCard'], iso(startedAt - 31000));
    const later = await openBea();
    await later.locator('nav [role="tab"]').first().waitFor();
    await eventually(() => stored(bea, 'quorvel.pendingroute.v1'), (route) => route === undefined, 'the stale route in the suite');
    assert.equal(await later.locator(presentation).count(), 0);
  });

  test('an answer given in the widget process waits in the queue until the app performs it', async () => {
    const page = beaOpen.page;
    await page.click('nav [role="tab"][data-value="friends"]');
    await shows(page, 'Free together');
    await segment(page, 'Meetings').click();
    await shows(page, '1 waiting for your answer');
    await closeBea();
    await bea.stop();

    widgets(bea, ['AnswerMeetupIntent', `meetupID=${meetupID}`, 'accept=true']);
    const queued = queue(bea);
    assert.equal(queued.length, 1);
    assert.equal(queued[0].kind, 'acceptMeetup');
    assert.equal(queued[0].target, meetupID);
    const cached = JSON.parse(stored(bea, 'quorvel.meetups.v1')).find((meetup) => meetup.id === meetupID);
    assert.equal(cached.myStatus, 'accepted', 'the widgets show the answer at once');
    assert.equal(answerOf(), 'pending');

    await bea.start();
    await openBea();
    await eventually(answerOf, (answer) => answer === 'accepted', 'the answer the app performs from the queue');
    await eventually(() => queue(bea), (queued) => queued.length === 0, 'the queue once the answer is performed');

    ana = await startDevice(backend, { signedInAs: 'ana@example.com', now });
    const { browser, page: anaPage } = await openDevice(ana, phone);
    opened.push(browser);
    await anaPage.click('nav [role="tab"][data-value="friends"]');
    await shows(anaPage, 'Free together');
    await segment(anaPage, 'Meetings').click();
    await shows(anaPage, 'Library café');
    await anaPage.getByText('Library café', { exact: true }).first().click();
    // One invitee: the detail lists her with her answer.
    await shows(anaPage, 'Bea Santos');
    await shows(anaPage, 'Accepted');
  });

  test('the same intent through the running app is performed at once', async () => {
    widgets(bea, ['AnswerMeetupIntent', `meetupID=${meetupID}`, 'accept=false']);
    assert.equal(answerOf(), 'declined');
    // The app takes the performed action off the shared queue on its worker pool.
    await eventually(() => queue(bea), (queued) => queued.length === 0, 'the queue once the app took the answer off it');
  });

  test('an answer older than a week is dropped unperformed', async () => {
    await closeBea();
    await bea.stop();
    widgets(bea, ['AnswerMeetupIntent', `meetupID=${meetupID}`, 'accept=true'], iso(startedAt - 604801000));
    assert.equal(queue(bea).length, 1);
    await bea.start();
    await openBea();
    await eventually(() => queue(bea), (queued) => queued.length === 0, 'the queue once the old answer is dropped');
    assert.equal(answerOf(), 'declined');
  });

  test('xdg-open hands quorvel: links to the running app: the exams tab, and a friend\'s code', async () => {
    const page = beaOpen.page;
    await page.locator('nav [role="tab"]').first().waitFor();
    // xdg-open looks up scheme handlers only within a desktop session, which a display stands for.
    const desktop = { ...bea.env, DISPLAY: process.env.DISPLAY || ':0' };
    // The app writes its link handler once it serves.
    await eventually(() => existsSync(join(bea.env.XDG_DATA_HOME, 'applications', 'quorvel.desktop')), Boolean, 'the link handler');
    await run('xdg-open', ['quorvel://exams'], { env: desktop });
    await shows(page, 'No exams yet');

    const code = await sessions.cyd.call('POST', '/rest/v1/rpc/my_friend_code', {});
    await run('xdg-open', [`quorvel://friend/${code}`], { env: desktop });
    await shows(page, 'Add Cyd Moreau?');
  });
});
