// The layout check: every tab, sheets it opens and the calendar's views, at phone, tablet and
// desktop widths, light and dark, with a year of data and texts that test a layout (a
// 2,000-character subject, emoji, right-to-left script, a 60-character unbroken word).
// On each screen every control must be hit by a click at its centre and lie inside the
// window or a scrolling container, no text may reach past the box it stands in, and day
// headers must share their left and right edges with the columns under them. It prints
// every finding and fails on any. Then a few screens where such a check sees no fault: words
// broken inside themselves, a column squeezed by its neighbour, a toast under a panel.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { brokenWords, findLayoutFaults } from './layout_faults.mjs';
import { settled, within } from './page_waits.mjs';
import { moreItem, openTab, waitForTab } from './tab_bar.mjs';

// A Monday.
const now = '2025-03-10T11:00:00Z';
const widths = [
  { name: 'phone', width: 390, height: 844 },
  { name: 'tablet', width: 820, height: 1180 },
  { name: 'desktop', width: 1440, height: 900 },
];
const schemes = ['light', 'dark'];
// A folder to keep a screenshot of every screen checked in, for a person to look at.
const shots = process.env.QUORVEL_LAYOUT_SHOTS;

const tabTitles = {
  Today: 'today', Schedule: 'schedule', Friends: 'friends', Calendar: 'calendar', Exams: 'exams',
  Notifications: 'notifications', 'Student card': 'card', Cafeteria: 'menu', Profile: 'profile',
};
// Further screens of a tab, each reached by clicking the views named in `path` (a label, the
// start of one before `*`, or a menu item's text after `menu:`) and left again with Escape,
// unless `stays`.
const screensOf = {
  schedule: [{ name: 'class sheet', path: ['Analysis I, Monday 08:15 to 09:45*'] }],
  calendar: [
    { name: 'new event sheet', path: ['New event'] },
    { name: 'date range sheet', path: ['Date range'] },
    { name: 'week view', path: ['Change view, now Month', 'menu:Week'], stays: true },
    { name: 'list view', path: ['Change view, now Week', 'menu:List'], stays: true },
    { name: 'month view', path: ['Change view, now List', 'menu:Month'], stays: true },
  ],
};

// Clicks the view when a click at its centre reaches it, as the layout check decides for every
// control, and answers whether it did: a view covered or out of reach is a finding at once, and one
// within reach gets the time a loaded machine needs to take the click.
async function clickedIfReachable(view) {
  const reachable = await view.evaluate((element) => {
    element.scrollIntoView({ block: 'center', inline: 'center' });
    const box = element.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return Boolean(hit && (element.contains(hit) || hit.closest('label')?.contains(element)));
  }).catch(() => false);
  return reachable && view.click().then(() => true, () => false);
}

const selectorOf = (step) => (step.endsWith('*') ? `[aria-label^="${step.slice(0, -1)}"]:visible` : `[aria-label="${step}"]:visible`);

// Every tab of the device's page at `size`, and the screens each opens, in each of `schemes`:
// the faults found, each prefixed with where.
async function faultsOfEveryScreen(device, size, schemes, label) {
  const { browser, page } = await openDevice(device, { width: size.width, height: size.height });
  const findings = [];
  // Each wait names where it was, should it not end.
  const step = (what, waiting) => within(page, `${label} ${what}`, waiting);
  try {
    for (const scheme of schemes) {
      await step(`${scheme}: the emulated colour scheme`, page.emulateMedia({ colorScheme: scheme }));
      await step(`${scheme}: the page drawn in its colour scheme`, page.waitForFunction(
        (wanted) => document.querySelector('#q-root')?.getAttribute('data-scheme') === wanted, scheme, { timeout: 0 }));
      // The platform's tab container marks its tabs; the own sidebar's rows are buttons named for their tab.
      const ownRows = (await step(`${scheme}: the tab container`, page.locator('nav [role="tab"]').count())) === 0;
      const onBar = await step(`${scheme}: the tabs`, ownRows
        ? page.$$eval('button[aria-selected]', (rows, titles) => rows.map((row) => titles[row.getAttribute('aria-label')]).filter(Boolean), tabTitles)
        : page.$$eval('nav [role="tab"][data-value]', (items) => items.map((item) => item.getAttribute('data-value'))));
      // A phone's bar holds four tabs and More, whose list holds the others: a screen of its own.
      const more = moreItem(page);
      const moreList = page.locator('.more-list');
      const openedMoreList = async () => (await clickedIfReachable(more)) &&
        (await step(`${scheme}: the More list`, moreList.waitFor({ timeout: 0 }).then(() => true)));
      let listed = [];
      if (!ownRows && (await step(`${scheme}: the More item`, more.count())) > 0) {
        if (await openedMoreList()) {
          await settled(page);
          const where = `${label} ${scheme} more`;
          if (shots) await page.screenshot({ path: join(shots, `${where.replaceAll(' ', '-')}.png`) });
          findings.push(...(await step(`${scheme} more: the layout check`, findLayoutFaults(page))).map((fault) => `${where}: ${fault}`));
          listed = await step(`${scheme}: the listed tabs`, moreList.locator('[data-value]').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-value'))));
        } else findings.push(`${label} ${scheme}: the More item cannot be clicked`);
      }
      const tabs = [...onBar, ...listed];
      assert.ok(tabs.length >= 5, `the shell shows ${tabs.length} tabs`);
      for (const tab of tabs) {
        const row = ownRows ? `button[aria-selected][aria-label="${Object.keys(tabTitles).find((title) => tabTitles[title] === tab)}"]` : `nav [role="tab"][data-value="${tab}"]`;
        const inList = listed.includes(tab);
        const opened = inList
          ? (await openedMoreList()) && (await clickedIfReachable(moreList.locator(`[data-value="${tab}"]`)))
          : await clickedIfReachable(page.locator(row).first());
        if (!opened) {
          findings.push(`${label} ${scheme}: the tab ${tab} cannot be clicked`);
          continue;
        }
        await step(`${scheme} ${tab}: the tab selected`, inList
          ? waitForTab(page, tab, { timeout: 0 })
          : page.waitForSelector(`${row}[aria-selected="true"]`, { timeout: 0 }));
        await settled(page);
        const where = `${label} ${scheme} ${tab}`;
        if (shots) await page.screenshot({ path: join(shots, `${where.replaceAll(' ', '-')}.png`) });
        findings.push(...(await step(`${scheme} ${tab}: the layout check`, findLayoutFaults(page))).map((fault) => `${where}: ${fault}`));
        for (const screen of screensOf[tab] ?? []) {
          // A screen this layout does not offer (the wide month view has no New event button) is skipped.
          if ((await step(`${scheme} ${tab}: the way to ${screen.name}`, page.locator(selectorOf(screen.path[0])).count())) === 0) continue;
          for (const view of screen.path) {
            if (view.startsWith('menu:')) {
              await page.locator('.menu-pop:not([hidden]) button', { hasText: view.slice(5) }).first().click();
              // The menu closed under a still pointer, which leaves its button hovered: the pointer
              // passes over the button once more on its way out.
              await settled(page);
              await page.locator(selectorOf('Change view*')).first().hover();
            } else {
              if (!(await clickedIfReachable(page.locator(selectorOf(view)).first()))) findings.push(`${where} ${screen.name}: "${view}" cannot be clicked`);
            }
            await settled(page);
          }
          const here = `${where} ${screen.name}`;
          if (shots) await page.screenshot({ path: join(shots, `${here.replaceAll(' ', '-')}.png`) });
          findings.push(...(await step(`${scheme} ${tab} ${screen.name}: the layout check`, findLayoutFaults(page))).map((fault) => `${here}: ${fault}`));
          if (!screen.stays) {
            await step(`${scheme} ${tab} ${screen.name}: Escape pressed`, page.keyboard.press('Escape'));
            await step(`${scheme} ${tab} ${screen.name}: the sheet closed`,
              page.waitForFunction(() => !document.querySelector('.pres-sheet, .pres-cover'), null, { timeout: 0 }));
            await settled(page);
          }
        }
      }
    }
  } finally {
    await browser.stop();
  }
  for (const finding of findings) console.log(finding);
  return findings;
}

describe('every screen at every width', () => {
  let backend;
  let device;
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'lin@example.com', now, yearOfData: true, hostileTexts: true });
  });
  after(async () => {
    await device?.dispose();
    await backend?.stop();
  });

  for (const size of widths) {
    test(`at ${size.name} width (${size.width} px), light and dark`, async () => {
      const findings = await faultsOfEveryScreen(device, size, schemes, size.name);
      assert.deepEqual(findings, [], `${findings.length} layout faults at ${size.name} width`);
    });
  }

  // What the check of every screen lets pass: a word broken inside itself where a line of its
  // own would hold it, a column squeezed by the one beside it, a toast under a panel.
  const tabPage = (page) => page.locator('.tab-pages > .tab-page');
  const openedTab = async (page, tab) => {
    await openTab(page, tab);
    await waitForTab(page, tab);
    await settled(page);
  };
  const shot = async (page, name) => { if (shots) await page.screenshot({ path: join(shots, `${name}.png`) }); };

  test('at phone width the exams break no word inside itself', async () => {
    const { browser, page } = await openDevice(device, widths[0]);
    try {
      await openedTab(page, 'exams');
      await page.getByText('Written', { exact: false }).first().waitFor();
      await shot(page, 'phone-exam-rows');
      assert.deepEqual(await brokenWords(tabPage(page)), []);
    } finally {
      await browser.stop();
    }
  });

  // Where the notifications tab draws its filter column, the feed's view named by `item` (the
  // selector of a row, or a text) and the scroll view holding it.
  const feedLayout = (page, item) => page.evaluate((named) => {
    const box = (element) => element.getBoundingClientRect().toJSON();
    const tab = document.querySelector('.tab-pages > .tab-page');
    const filter = [...tab.querySelectorAll('button')].find((button) => button.textContent.includes('Free time'));
    const shown = named.selector ? tab.querySelector(named.selector)
      : [...tab.querySelectorAll('.t')].find((text) => text.textContent.trim() === named.text);
    return { column: box(filter.parentElement), item: box(shown), feed: box(shown.closest('.sc')) };
  }, item);

  test('the notifications put the filters above a feed as wide as a phone, and beside it on a desktop', async () => {
    const request = 'bob wants to share schedules with you';
    const requestRow = `[aria-label*="${request}"]`;
    const phone = await openDevice(device, widths[0]);
    try {
      const { page } = phone;
      await openedTab(page, 'notifications');
      await page.getByText("You're all caught up").first().waitFor();
      await settled(page);
      await shot(page, 'phone-notifications-empty');
      assert.deepEqual(await brokenWords(tabPage(page)), []);
      const empty = await feedLayout(page, { text: "You're all caught up" });
      assert.ok(empty.feed.width >= 340, `the feed is ${empty.feed.width} px wide in a 390 px window`);
      assert.ok(empty.item.top >= empty.column.bottom, 'the feed stands below the filters');

      // A friend's request puts an item in the feed, which the tab reloads each time it shows.
      const lin = await backend.session('lin@example.com');
      const bob = await backend.session('bob@example.com');
      const linCode = await lin.call('POST', '/rest/v1/rpc/my_friend_code', {});
      assert.equal((await bob.call('POST', '/rest/v1/rpc/request_friend_by_code', { p_code: linCode })).status, 'sent');
      await openedTab(page, 'today');
      await openedTab(page, 'notifications');
      await page.locator(requestRow).first().waitFor();
      await settled(page);
      await shot(page, 'phone-notifications-feed');
      assert.deepEqual(await brokenWords(tabPage(page)), []);
      const listed = await feedLayout(page, { selector: requestRow });
      assert.ok(listed.item.width >= 340, `a feed row is ${listed.item.width} px wide in a 390 px window`);
      assert.ok(listed.item.top >= listed.column.bottom, 'the feed stands below the filters');
      assert.deepEqual(await findLayoutFaults(page), []);
    } finally {
      await phone.browser.stop();
    }
    const desktop = await openDevice(device, widths[2]);
    try {
      const { page } = desktop;
      await openedTab(page, 'notifications');
      await page.locator(requestRow).first().waitFor();
      await settled(page);
      await shot(page, 'desktop-notifications-feed');
      const { column, item } = await feedLayout(page, { selector: requestRow });
      assert.equal(Math.round(column.width), 220, 'the filter column is 220 px wide');
      assert.ok(item.left >= column.right + 27, `the feed starts at ${item.left} px, beside the filter column ending at ${column.right} px`);
      assert.ok(item.top < column.bottom, 'the feed starts beside the filters, not below them');
    } finally {
      await desktop.browser.stop();
    }
  });

  test('on a desktop a toast shows over the side panel', async () => {
    const { browser, page } = await openDevice(device, widths[2]);
    try {
      await openedTab(page, 'friends');
      // Without friends the tab offers the code in its empty state, else in its header.
      await page.getByRole('button', { name: /^(My QR code|Show my code)$/ }).first().click();
      await page.getByRole('button', { name: 'Reset code', exact: true }).first().click();
      await page.locator('.layer button', { hasText: 'Reset code' }).last().click();
      // Once the toast has come in: what a click at the middle of its text reaches.
      const hit = await page.waitForFunction(() => {
        const text = [...document.querySelectorAll('.t')].find((element) => element.textContent.trim() === 'New code ready');
        if (!text || text.getAnimations({ subtree: true }).length > 0) return false;
        let animated = false;
        for (let node = text; node; node = node.parentElement) animated ||= node.getAnimations().length > 0;
        if (animated) return false;
        const box = text.getBoundingClientRect();
        const reached = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
        return text.contains(reached) ? 'the toast' : `${reached?.tagName.toLowerCase()}.${[...(reached?.classList ?? [])].join('.')}`;
      }, null, { timeout: 30_000 });
      await shot(page, 'desktop-toast-over-panel');
      assert.equal(await hit.jsonValue(), 'the toast');
    } finally {
      await browser.stop();
    }
  });

  // Before version 18 the shell draws its own sidebar on every device: as tall as the window
  // allows, its rows scrolling when the window is shorter than they are.
  test('with the own sidebar of an earlier system, in a desktop window and a short one', async () => {
    const earlier = await startDevice(backend, { signedInAs: 'mo@example.com', now, yearOfData: true, systemVersion: 17 });
    try {
      const findings = [
        ...(await faultsOfEveryScreen(earlier, widths[2], ['light'], 'version 17 desktop')),
        ...(await faultsOfEveryScreen(earlier, { width: 1440, height: 420 }, ['dark'], 'version 17 short desktop')),
      ];
      assert.deepEqual(findings, [], `${findings.length} layout faults with the own sidebar`);
    } finally {
      await earlier.dispose();
    }
  });
});
