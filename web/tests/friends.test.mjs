// Two students, Ana and Bea, on two devices in two browser contexts against the real
// backend: codes and QR, a request by code and its live acceptance, what each sees of
// the other, free time together, e-mail invitations, a report and a block, and the
// panes of wide windows.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { promisify } from 'node:util';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const run = promisify(execFile);
// Phone-sized windows: the sheets bring their own close buttons.
const phone = { width: 430, height: 900 };
// A Monday, 11:00 UTC.
const now = '2025-03-10T11:00:00Z';
const codePattern = /^[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{5} [23456789ABCDEFGHJKMNPQRSTUVWXYZ]{5}$/;

const shows = (page, text) => page.waitForFunction((expected) => document.body.textContent.includes(expected), text, { timeout: 30000 });
const gone = (page, text) => page.waitForFunction((expected) => !document.body.textContent.includes(expected), text, { timeout: 30000 });
const button = (page, name) => page.getByRole('button', { name, exact: true }).first();

async function openFriends(page) {
  await page.click('nav [role="tab"][data-value="friends"]');
}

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
  const opened = [];
  const folder = mkdtempSync(join(tmpdir(), 'quorvel-friends-test-'));

  before(async () => {
    backend = await startBackend();
    ana = await startDevice(backend, { signedInAs: 'ana@example.com', now });
    bea = await startDevice(backend, { signedInAs: 'bea@example.com', now });
    const [anaID] = (await backend.sql("select id from auth.users where email = 'ana@example.com'"))[0];
    const [beaID] = (await backend.sql("select id from auth.users where email = 'bea@example.com'"))[0];
    // Bea has classes all Monday, Ana one class on Monday morning.
    await backend.sql(`insert into public.classes (id, user_id, subject, day, start_time, end_time)
      values (gen_random_uuid(), '${beaID}', 'Chemistry', 0, '06:00', '20:00'),
             (gen_random_uuid(), '${anaID}', 'Physics', 0, '06:00', '21:00')`);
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
  });

  test('a code typed in lower case with a hyphen sends a request that is accepted live', async () => {
    const code = (await shownCode(anaPage)).replace(' ', '');
    await button(anaPage, 'Close').click();
    await gone(anaPage, 'Reset code');

    await shows(beaPage, 'Nobody here yet');
    await beaPage.getByText("Enter a friend's code", { exact: true }).click();
    await shows(beaPage, 'Scanning is not available here');
    await beaPage.getByLabel('Code', { exact: true }).fill(`${code.slice(0, 5).toLowerCase()}-${code.slice(5).toLowerCase()}`);
    await button(beaPage, 'Send request').click();
    await shows(beaPage, 'Request sent to ana');
    await gone(beaPage, 'Request sent to ana');
    await shows(beaPage, 'Invitation sent to');

    await shows(anaPage, 'bea wants to share schedules with you');
    await button(anaPage, 'Accept').click();
    await anaPage.waitForFunction(() => /bea\s*Busy until \d\d:\d\d/.test(document.body.innerText), null, { timeout: 30000 });
    await beaPage.waitForFunction(() => /ana\s*Busy until \d\d:\d\d/.test(document.body.innerText), null, { timeout: 40000 });
  });

  test('free together follows the day, and "Free time only" hides the subjects', async () => {
    await anaPage.getByText('Free together', { exact: true }).click();
    await shows(anaPage, 'No common free time on this day. Try another day or fewer friends.');
    await anaPage.getByText('Tue', { exact: true }).click();
    await shows(anaPage, '08:00 – 19:00');
    await shows(anaPage, '1 of 1 free');

    await anaPage.getByText('Friends', { exact: true }).first().click();
    await anaPage.getByText('Full schedule', { exact: true }).click();
    await beaPage.getByText('ana', { exact: true }).first().click();
    await shows(beaPage, 'Shares full schedule');
    await shows(beaPage, 'Physics');
    await button(beaPage, 'Close').click();

    await anaPage.getByText('Free time only', { exact: true }).click();
    await beaPage.getByText('ana', { exact: true }).first().click();
    await shows(beaPage, 'Shares free time only');
    await shows(beaPage, 'Busy');
    await gone(beaPage, 'Physics');
    await button(beaPage, 'Close').click();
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

  test('a friend is reported, then blocked, and leaves the list', async () => {
    await anaPage.getByText('bea', { exact: true }).first().click();
    await button(anaPage, 'Report').click();
    await anaPage.getByText('Spam', { exact: true }).click();
    await button(anaPage, 'Send').click();
    await shows(anaPage, 'Report sent. Thank you.');
    const reports = await backend.sql("select reason from public.user_reports");
    assert.deepEqual(reports, [['spam']]);

    await button(anaPage, 'Block').click();
    await shows(anaPage, 'Block bea?');
    await anaPage.getByRole('button', { name: 'Block' }).last().click();
    await shows(anaPage, 'bea is blocked');
    await anaPage.waitForFunction(() => !/bea\s*Busy until/.test(document.body.innerText), null, { timeout: 30000 });
  });

  test('two panes from 1000 points wide, three from 1300', async () => {
    // Ana still has her sent invitations, so the wide layouts apply.
    await anaPage.setViewportSize({ width: 1400, height: 900 });
    await shows(anaPage, 'Sharing');
    await anaPage.waitForFunction(() => document.body.textContent.includes('Meetings') && !document.body.textContent.includes('InvitationsView'),
      null, { timeout: 30000 });
    await anaPage.setViewportSize({ width: 1800, height: 900 });
    await shows(anaPage, 'InvitationsView');
    await anaPage.setViewportSize(phone);
    await gone(anaPage, 'InvitationsView');
  });
});
