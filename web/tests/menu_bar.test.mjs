// The menu-bar plug-in in headless Chromium against the real quorvel and backend at
// desktop width: its status item in the page's menu strip, its menu acting on the app,
// the window's toolbar and full screen, and the app without the plug-in.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';

const desktop = { width: 1200, height: 800 };
// A Monday, 09:35: Physics from 10:00 is the next class, in 25 minutes.
const now = '2025-03-10T08:35:00Z';

const statusItem = (page) => page.locator('[aria-label="Status items"]');

describe('the menu-bar plug-in', () => {
  let backend;
  let device;
  let opened;
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'ada@example.com', now });
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
  });

  test('the status item shows the logo and the menu of the day, and its items act on the app', async () => {
    opened = await openDevice(device, desktop);
    const { page } = opened;
    await statusItem(page).locator('[aria-label="Quorvel"]').waitFor();
    await statusItem(page).locator('button').first().click();
    await statusItem(page).getByText('Open Quorvel', { exact: true }).waitFor();
    await statusItem(page).getByRole('button', { name: 'New Class', exact: true }).click();
    await page.getByText('Edit class', { exact: true }).or(page.getByText('New class', { exact: true })).first().waitFor();
    await page.getByText('Subject', { exact: true }).first().waitFor();
    assert.ok(!device.log().includes('bundle missing'), device.log());
  });

  test('full screen takes the toolbar and the menu strip away, and leaving brings them back', async () => {
    const { page } = opened;
    const toolbar = page.locator('[aria-label="Toolbar"]');
    const menuBar = page.locator('[aria-label="Menu bar"]');
    await toolbar.waitFor();
    await page.locator('[aria-label="Enter Full Screen"]').click();
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await toolbar.waitFor({ state: 'detached' });
    await menuBar.waitFor({ state: 'detached' });
    await page.evaluate(() => document.exitFullscreen());
    await toolbar.waitFor();
    await menuBar.waitFor();
  });
});

describe('the app without its plug-in', () => {
  let backend;
  let device;
  let opened;
  let bundle;
  before(async () => {
    backend = await startBackend();
    // The build's bundle, with its resources and an empty plug-ins folder.
    bundle = mkdtempSync(join(tmpdir(), 'quorvel-e2e-bundle-'));
    mkdirSync(join(bundle, 'PlugIns'));
    symlinkSync(join(process.env.QUORVEL_BUNDLE_ROOT, 'Resources'), join(bundle, 'Resources'));
    device = await startDevice(backend, { signedInAs: 'ada@example.com', now, environment: { QUORVEL_BUNDLE: bundle } });
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
    rmSync(bundle, { recursive: true, force: true });
  });

  test('logs the missing bundle with its prefix once per line and runs on without a status item', async () => {
    opened = await openDevice(device, desktop);
    const { page } = opened;
    await page.locator('[aria-label="Menu bar"]').waitFor();
    await page.waitForFunction(() => shownText().includes('Today'));
    const lines = device.log().split('\n').filter((line) => line.includes('bundle missing'));
    assert.ok(lines.length >= 1, device.log());
    for (const line of lines) assert.match(line, /MenuBar: MenuBarItem: bundle missing$/);
    assert.equal(await statusItem(page).locator('button').count(), 0);
  });
});
