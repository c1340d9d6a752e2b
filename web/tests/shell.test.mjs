// The app's shell in headless Chromium against the real quorvel and backend, with a
// student signed in through the app's backend client before the app starts.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { moreItem, shownTab, waitForTab } from './tab_bar.mjs';

const desktop = { width: 1200, height: 800 };
const now = '2025-03-10T11:00:00Z';

const shows = (page, text) => page.waitForFunction((expected) => shownText().includes(expected), text);
const selectedTab = (page) => page.$eval('nav [role="tab"][aria-selected="true"] .tab-title', (title) => title.textContent);

describe('the shell', () => {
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

  test('a signed-in student gets the shell with its tabs in the sidebar of a desktop window', async () => {
    opened = await openDevice(device, desktop);
    const { page } = opened;
    await shows(page, 'Tutorial');
    assert.equal(await page.locator('nav.sidebar').count(), 1);
    assert.deepEqual(await page.$$eval('nav [role="tab"] .tab-title', (titles) => titles.map((title) => title.textContent)),
      ['Today', 'Schedule', 'Friends', 'Calendar', 'Exams', 'Notifications', 'Student card', 'Profile']);
    assert.equal(await selectedTab(page), 'Today');
  });

  test('clicking a tab moves the selection and shows its screen', async () => {
    const { page } = opened;
    await page.click('nav [role="tab"][data-value="calendar"]');
    await shows(page, 'Nothing to show yet');
    assert.equal(await selectedTab(page), 'Calendar');
    await page.click('nav [role="tab"][data-value="profile"]');
    await shows(page, 'Sign out');
    assert.equal(await selectedTab(page), 'Profile');
    assert.ok(!(await page.evaluate(() => shownText())).includes('Nothing to show yet'));
  });

  test('a tab shown again is the screen the page kept, hidden while another showed', async () => {
    const { page } = opened;
    await page.click('nav [role="tab"][data-value="calendar"]');
    await shows(page, 'Nothing to show yet');
    await page.evaluate(() => { document.querySelector('.tab-page').keptForTheTest = true; });
    await page.click('nav [role="tab"][data-value="profile"]');
    await shows(page, 'Sign out');
    const parked = page.locator('.tab-parked', { hasText: 'Nothing to show yet' });
    assert.equal(await parked.count(), 1);
    assert.equal(await parked.isVisible(), false);
    await page.click('nav [role="tab"][data-value="calendar"]');
    await shows(page, 'Nothing to show yet');
    assert.equal(await page.evaluate(() => document.querySelector('.tab-page').keptForTheTest), true);
    assert.equal(await page.locator('.tab-parked', { hasText: 'Sign out' }).count(), 1);
    await page.click('nav [role="tab"][data-value="profile"]');
    await shows(page, 'Sign out');
  });

  test('a portrait window gets the tab bar instead of the sidebar', async () => {
    const { page } = opened;
    await page.setViewportSize({ width: 600, height: 900 });
    await page.waitForSelector('nav.tabbar');
    assert.equal(await page.locator('nav.sidebar').count(), 0);
    // Profile is past the bar's four tabs: its screen shows under the bar's More.
    assert.equal(await selectedTab(page), 'More');
    assert.equal(await shownTab(page), 'profile');
    await shows(page, 'Sign out');
    await page.setViewportSize(desktop);
    await page.waitForSelector('nav.sidebar');
  });

  test('a dark page recolours the shell', async () => {
    const { page } = opened;
    // The scheme the page runs in, and the page background: the first opaque background inside the root.
    const background = () => page.$eval('[data-scheme]', (root) => {
      const painted = [root, ...root.querySelectorAll('*')].find((element) => {
        const colour = getComputedStyle(element).backgroundColor;
        return colour !== 'rgba(0, 0, 0, 0)' && colour !== 'transparent';
      });
      return [root.dataset.scheme, painted && getComputedStyle(painted).backgroundColor];
    });
    await page.emulateMedia({ colorScheme: 'light' });
    await page.waitForSelector('[data-scheme="light"]');
    const [, light] = await background();
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.waitForSelector('[data-scheme="dark"]');
    const [scheme, dark] = await background();
    assert.equal(scheme, 'dark');
    assert.ok(light && dark);
    assert.notEqual(dark, light);
  });

  test('restarting quorvel keeps the session', async () => {
    await opened.browser.stop();
    opened = null;
    await device.restart();
    opened = await openDevice(device, desktop);
    await shows(opened.page, 'Tutorial');
    assert.equal(await opened.page.locator('text=Your schedule, beautifully simple.').count(), 0);
  });

  test('the menu bar opens inside the window and its New Class opens a sheet that Escape closes', async () => {
    const { page } = opened;
    const menuBar = page.locator('[aria-label="Menu bar"]');
    // The app's menus, then, at the strip's trailing end, the menu-bar plug-in's status item.
    const statusItems = menuBar.locator('[aria-label="Status items"] .menu-label');
    const labels = await menuBar.locator('.menu-label').allTextContents();
    assert.deepEqual(labels.slice(0, labels.length - await statusItems.count()), ['Quorvel', 'File', 'View', 'Go']);
    await menuBar.locator('.menu-label', { hasText: 'File' }).click();
    const file = menuBar.locator('.menu-pop:not([hidden])');
    assert.equal(await file.count(), 1);
    assert.ok((await file.boundingBox()).x >= 0, 'the menu at the window edge opens inside the window');
    await file.locator('button', { hasText: 'New Class' }).click();
    await shows(page, 'New class');
    assert.equal(await selectedTab(page), 'Schedule');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !shownText().includes('New class'));
  });

  test('the keys the browser leaves the page reach the commands; the others are in the Go menu', async () => {
    const { page } = opened;
    // Whether the page took each chord from the browser; the page's own handler sits on the
    // document, so it has run when the event reaches the window.
    await page.evaluate(() => {
      window.claimedChords = {};
      window.addEventListener('keydown', (event) => {
        if (event.ctrlKey && event.key.length === 1) window.claimedChords[`${event.shiftKey ? 'Shift+' : ''}${event.key.toUpperCase()}`] = event.defaultPrevented;
      });
    });
    for (const [key, tab] of [['Control+,', 'Profile'], ['Control+Shift+B', 'Notifications'], ['Control+Shift+K', 'Student card']]) {
      await page.keyboard.press(key);
      await page.waitForFunction((expected) => document.querySelector('nav [role="tab"][aria-selected="true"] .tab-title')?.textContent === expected, tab);
    }
    // Ctrl+R refreshes friends and notifications instead of reloading the page; Ctrl+N and
    // Ctrl+1 are left to the browser.
    for (const key of ['Control+R', 'Control+N', 'Control+1']) await page.keyboard.press(key);
    assert.deepEqual(await page.evaluate(() => window.claimedChords),
      { ',': true, 'Shift+B': true, 'Shift+K': true, R: true, N: false, 1: false });
    assert.equal(await selectedTab(page), 'Student card', 'the keys the browser keeps do nothing in the page');
    const menuBar = page.locator('[aria-label="Menu bar"]');
    await menuBar.locator('.menu-label', { hasText: 'Go' }).click();
    const go = menuBar.locator('.menu-pop:not([hidden])');
    assert.equal(await go.locator('button', { hasText: 'Ctrl+Shift+B' }).count(), 1);
    assert.equal(await go.locator('button', { hasText: 'Ctrl+1' }).count(), 0, 'the browser keeps Ctrl+1 for its tabs');
    await go.locator('button', { hasText: 'Calendar' }).click();
    await page.waitForFunction(() => document.querySelector('nav [role="tab"][aria-selected="true"] .tab-title')?.textContent === 'Calendar');
    assert.equal(await menuBar.locator('.menu-pop:not([hidden])').count(), 0, 'choosing an item closes the menu');
  });
});

describe("a phone's tab bar", () => {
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

  const barItems = (page) => page.$$eval('nav.tabbar [role="tab"]', (items) => items.map((item) => ({
    title: item.querySelector('.tab-title').textContent,
    cut: item.querySelector('.tab-title').scrollWidth > item.querySelector('.tab-title').clientWidth,
    selected: item.getAttribute('aria-selected') === 'true',
  })));
  const moreList = (page) => page.locator('.more-list');

  test('holds four tabs and More, which lists the others; a row shows its tab under More with the way back', async () => {
    opened = await openDevice(device, { width: 390, height: 844 });
    const { page } = opened;
    await shows(page, 'Tutorial');
    assert.deepEqual(await barItems(page), ['Today', 'Schedule', 'Friends', 'Calendar', 'More'].map((title) => ({
      title, cut: false, selected: title === 'Today' })));

    await moreItem(page).click();
    await moreList(page).getByRole('heading', { name: 'More' }).waitFor();
    assert.deepEqual(await moreList(page).locator('.more-row .tab-title').allTextContents(),
      ['Exams', 'Notifications', 'Student card', 'Profile']);
    assert.equal(await moreItem(page).getAttribute('aria-selected'), 'true');
    assert.equal(await shownTab(page), null, 'the list stands where a screen would');

    await moreList(page).getByRole('button', { name: 'Profile' }).click();
    await shows(page, 'Sign out');
    assert.equal(await moreList(page).count(), 0);
    assert.equal(await moreItem(page).getAttribute('aria-selected'), 'true');
    assert.equal(await shownTab(page), 'profile');

    await page.getByRole('button', { name: 'More', exact: true }).click();
    await moreList(page).waitFor();
    assert.ok(!(await page.evaluate(() => shownText())).includes('Sign out'));
    await moreList(page).getByRole('button', { name: 'Exams' }).click();
    await shows(page, 'No exams yet');
    assert.equal(await shownTab(page), 'exams');

    await page.setViewportSize({ width: 1440, height: 900 });
    await page.waitForSelector('nav.sidebar');
    assert.deepEqual(await page.$$eval('nav.sidebar [role="tab"]', (items) => items.map((item) => [item.querySelector('.tab-title').textContent, item.getAttribute('aria-selected')])),
      [['Today', 'false'], ['Schedule', 'false'], ['Friends', 'false'], ['Calendar', 'false'], ['Exams', 'true'], ['Notifications', 'false'], ['Student card', 'false'], ['Profile', 'false']]);
    assert.equal(await moreItem(page).count(), 0);
    await shows(page, 'No exams yet');
  });

  test('a tab the app selects itself from the list shows under More', async () => {
    const { page } = opened;
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForSelector('nav.tabbar');
    assert.equal(await moreItem(page).getAttribute('aria-selected'), 'true');
    await shows(page, 'No exams yet');
    await page.click('nav [role="tab"][data-value="today"]');
    await shows(page, 'Tutorial');
    // The notification feed opened by the app, as a tap on a notification does.
    await page.keyboard.press('Control+Shift+B');
    await waitForTab(page, 'notifications');
    assert.equal(await moreItem(page).getAttribute('aria-selected'), 'true');
    assert.equal(await page.getByRole('button', { name: 'More', exact: true }).count(), 1, 'the way back to the list');
  });
});

describe('a device nobody signed in on', () => {
  let backend;
  let device;
  let opened;
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { now });
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
  });

  test('starts in the onboarding flow', async () => {
    opened = await openDevice(device);
    await shows(opened.page, 'Your schedule, beautifully simple.');
    assert.equal(await opened.page.locator('nav[role="tablist"]').count(), 0);
  });
});
