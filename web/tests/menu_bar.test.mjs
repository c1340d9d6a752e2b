// The menu-bar plug-in in headless Chromium against the real quorvel and backend at
// desktop width: its status item in the page's menu strip, its menu acting on the app,
// the window's toolbar and full screen, and the app without the plug-in.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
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

// A program whose output lines are awaited one pattern at a time.
function startLines(program, args, env) {
  const child = spawn(program, args, { stdio: ['pipe', 'pipe', 'inherit'], env });
  const lines = [];
  const waiters = [];
  createInterface({ input: child.stdout }).on('line', (line) => {
    lines.push(line);
    for (const waiter of [...waiters]) waiter();
  });
  const next = (pattern, from) => new Promise((resolve, reject) => {
    const check = () => {
      const index = lines.findIndex((line, at) => at >= from && pattern.test(line));
      if (index < 0) return false;
      waiters.splice(waiters.indexOf(check), 1);
      resolve({ line: lines[index], index });
      return true;
    };
    waiters.push(check);
    if (!check()) child.on('exit', () => reject(new Error(`${program} ended before ${pattern}: ${lines.join('\n')}`)));
  });
  return { child, next, lines, send: (text) => child.stdin.write(`${text}\n`) };
}

describe('the tray item on a desktop session bus', () => {
  let backend;
  let bus;
  let watcher;
  let device;
  let opened;
  before(async () => {
    backend = await startBackend();
    bus = startLines('dbus-daemon', ['--session', '--nofork', '--print-address=1'], process.env);
    const address = (await bus.next(/^unix:/, 0)).line;
    const env = { ...process.env, DBUS_SESSION_BUS_ADDRESS: address };
    watcher = startLines(process.env.QUORVEL_TRAY_WATCHER, [], env);
    await watcher.next(/^watching$/, 0);
    device = await startDevice(backend, { signedInAs: 'ada@example.com', now, environment: { DBUS_SESSION_BUS_ADDRESS: address } });
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    watcher?.child.kill();
    bus?.child.kill();
    await backend?.stop();
  });

  test('registers with the tray, holds the menu of the day, and New Class from the tray opens the class sheet', async () => {
    await watcher.next(/^registered /, 0);
    opened = await openDevice(device, desktop);
    const { page } = opened;
    await statusItem(page).locator('[aria-label="Quorvel"]').waitFor();
    let menu = [];
    for (let asked = 0; !menu.includes('New Class'); asked += 1) {
      const from = watcher.lines.length;
      watcher.send('menu');
      menu = JSON.parse((await watcher.next(/^\[/, from)).line);
      if (asked > 100) assert.fail(`the tray's menu never held the day: ${JSON.stringify(menu)}`);
    }
    assert.ok(menu.includes('Nothing scheduled today'), JSON.stringify(menu));
    assert.ok(menu.includes('Open Quorvel'), JSON.stringify(menu));
    assert.ok(menu.includes('Quit Quorvel'), JSON.stringify(menu));
    const from = watcher.lines.length;
    watcher.send('click New Class');
    await watcher.next(/^clicked$/, from);
    await page.getByText('Subject', { exact: true }).first().waitFor();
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
