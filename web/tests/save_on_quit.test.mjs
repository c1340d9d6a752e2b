// Quitting the app while the backend does not answer: a class saved with its upload
// still under way (and other backend requests hanging) ends the app promptly and cleanly
// on SIGTERM, and the class reaches the backend once the app is open again with the network back.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { answeredPing } from './page_waits.mjs';

const desktop = { width: 1200, height: 800 };
// A Monday.
const now = '2025-03-10T11:00:00Z';
const student = 'ada.quits@example.com';
const byLabel = (label) => `[aria-label="${label}"]`;

// The relay in a process of its own, told to hang or forward through its input.
async function startRelay(targetPort) {
  const child = spawn(process.execPath, [fileURLToPath(new URL('./hanging_relay.mjs', import.meta.url)), targetPort], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = createInterface({ input: child.stdout });
  const next = () => new Promise((resolve) => lines.once('line', resolve));
  const url = (await next()).match(/relaying on (\S+)/)[1];
  const tell = async (word) => {
    child.stdin.write(`${word}\n`);
    await next();
  };
  return {
    url,
    hang: () => tell('hang'),
    forward: () => tell('forward'),
    async stop() {
      const ended = new Promise((resolve) => child.on('exit', resolve));
      child.stdin.end();
      await ended;
    },
  };
}

async function setTime(page, field, time) {
  const [hour, minute] = time.split(':');
  const boxes = page.locator(`.row:has(> .h > span.t:text-is("${field}")) input.tf`);
  await boxes.nth(0).fill(hour);
  await boxes.nth(1).fill(minute);
  await page.keyboard.press('Tab');
}

// A new class of today (Monday), through the class sheet that `opener` opens; resolves once its card shows.
async function addClass(page, subject, start, end, opener) {
  await opener.click();
  await page.locator(`${byLabel('Subject')} input`).fill(subject);
  await setTime(page, 'Start', start);
  await setTime(page, 'End', end);
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  await page.locator(`.tab-page button${byLabel(`${subject}, Monday ${start} to ${end}`)}`).waitFor();
}

// A value of the device's shared suite as the widgets read it from its file, or undefined.
function storedSetting(home, key) {
  const group = process.env.QUORVEL_APP_GROUP;
  if (!group) throw new Error('QUORVEL_APP_GROUP is not set; the test runs under ctest');
  const suite = join(home, 'defaults', `${group}.json`);
  const entry = existsSync(suite) ? JSON.parse(readFileSync(suite, 'utf8'))[key] : undefined;
  return entry === undefined ? undefined : Object.values(entry)[0];
}

describe('quitting while the backend hangs', () => {
  let backend;
  let relay;
  let device;
  let opened;
  before(async () => {
    backend = await startBackend();
    relay = await startRelay(new URL(backend.url).port);
    device = await startDevice({ ...backend, url: relay.url }, { signedInAs: student, now });
    opened = await openDevice(device, desktop);
    await opened.page.click('nav [role="tab"][data-value="schedule"]');
    await opened.page.getByText('No schedule yet').waitFor();
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await relay?.stop();
    await backend?.stop();
  });

  test('a class saved with its upload under way reaches the backend after a SIGTERM and a new start', async () => {
    const { page } = opened;
    const classRows = () => backend.rows('select subject, start_time, end_time from classes order by subject');
    // The backend holds a class already, so no start-up upload of the whole timetable covers a lost edit.
    await addClass(page, 'Linear Algebra', '08:00', '08:45', page.getByText('Add a class'));
    for (let tries = 0; tries < 100 && (await classRows()).length === 0; tries += 1) await page.waitForTimeout(100);
    assert.equal((await classRows()).length, 1);
    await relay.hang();
    await addClass(page, 'Quantum Optics', '09:00', '10:30', page.locator(byLabel('New class')).first());

    const stopping = Date.now();
    await device.stop();
    assert.ok(Date.now() - stopping < 15000, `the app took ${Date.now() - stopping} ms to quit`);
    assert.equal(device.exitCode(), 0, `the app ended badly:\n${device.log()}`);
    assert.equal((await classRows()).length, 1, 'nothing got through the hanging relay');

    await relay.forward();
    await device.start();
    // The student opens the app again.
    await opened.browser.stop();
    opened = await openDevice(device, desktop);
    let rows = [];
    for (let tries = 0; tries < 300 && rows.length < 2; tries += 1) {
      rows = await classRows();
      if (rows.length < 2) await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.deepEqual(rows, [
      ['Linear Algebra', '08:00:00', '08:45:00'],
      ['Quantum Optics', '09:00:00', '10:30:00'],
    ]);
    await opened.page.click('nav [role="tab"][data-value="schedule"]');
    await opened.page.locator(`.tab-page button${byLabel('Quantum Optics, Monday 09:00 to 10:30')}`).waitFor();
  });

  // The suite's file is written off the main queue, so the app quits with the write still
  // under way: it lands before the app ends.
  test('a setting changed right before a SIGTERM is in the shared suite after the app ended', async () => {
    const { page } = opened;
    await page.click('nav [role="tab"][data-value="profile"]');
    await page.getByText('Sign out').waitFor();
    const scheme = storedSetting(device.home, 'quorvel.theme.v1') === 'dark' ? 'Light' : 'Dark';
    await page.locator('.seg-item', { hasText: scheme }).click();
    // The host has handled the tap once it answers a ping sent after it.
    await answeredPing(page);
    await device.stop();
    assert.equal(device.exitCode(), 0, `the app ended badly:\n${device.log()}`);
    assert.equal(storedSetting(device.home, 'quorvel.theme.v1'), scheme.toLowerCase());
    await device.start();
    await opened.browser.stop();
    opened = await openDevice(device, desktop);
  });
});
