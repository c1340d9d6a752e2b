// Two students, Ana and Bea, on two devices in two browser contexts against the real
// backend: Ana's code and its QR, e-mail invitations to an account and to an unknown
// address, Bea's request by Ana's typed code that Ana accepts live, and the Busy cards of
// a friend who shares free time only.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { randomUUID } from 'node:crypto';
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
// A text field by its label, which the field's frame may carry.
const field = (page, label) => page.locator(`input[aria-label="${label}"], [aria-label="${label}"] input`).first();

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
});
