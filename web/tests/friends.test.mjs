// Two students, Ana and Bea, on two devices in two browser contexts against the real
// backend: Ana's code and its QR, and e-mail invitations to an account and to an
// unknown address.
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
});
