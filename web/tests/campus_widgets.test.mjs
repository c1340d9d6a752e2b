// The Cafeteria and Student ID widgets on the board in headless Chromium against
// quorvel-widgets and quorvel on one home with the real backend, on Monday 10 March 2025
// at 11:00. Ada has chosen the Fast Track school but not proved her school address yet:
// her cafeteria widgets ask her to, until she verifies it in the app and they list the
// dishes the service holds for that Monday and Tuesday. Lin adds his card in the app and
// edits its expiry, which the Student ID widget's status line follows; the name and
// number drawn on it are served only to the board's page with its token.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice, startWidgets } from './app_harness.mjs';
import { startBrowser } from './fixture.mjs';
import { keepScreenshot, overflowing, showsAll, widgetTexts } from './board_waits.mjs';
import { eventually, waitForText } from './page_waits.mjs';

const timeout = 60_000;
const phone = { width: 390, height: 844 };
const wideDesktop = { width: 1440, height: 900 };
const desktop = { width: 1280, height: 800 };
const now = '2025-03-10T11:00:00Z';
const cardName = 'Maria Garcia Lopez';
const cardNumber = '20231234';

// The text field labelled `label`, whether the label is on the input or around it.
const field = (page, label) => page.locator(`input[aria-label="${label}"], [aria-label="${label}"] input`).first();
// The families at both widths in the three rendering modes, each pictured, none with a text outside its widget.
async function inEveryLook(widgets, count, name, shown) {
  const problems = [];
  for (const [size, width] of [[phone, 390], [wideDesktop, 1440]]) {
    const { browser, page } = await openDevice(widgets, size);
    try {
      await page.waitForFunction((placed) => document.querySelectorAll('[aria-label$=" widget"]').length === placed, count, { timeout });
      await waitForText(page, shown, timeout);
      for (const mode of ['Full colour', 'Accented', 'Vibrant']) {
        await page.getByText(mode, { exact: true }).click();
        await keepScreenshot(page, `${name}-${width}-${mode.replace(' ', '-').toLowerCase()}`);
        for (const part of await overflowing(page)) problems.push(`${mode} at ${width}: ${part}`);
      }
      await page.getByText('Full colour', { exact: true }).click();
    } finally {
      await browser.stop();
    }
  }
  assert.deepEqual(problems, []);
}
async function place(page, labels) {
  for (const label of labels) await page.getByLabel(label, { exact: true }).click();
  await page.waitForFunction((count) => document.querySelectorAll('[aria-label$=" widget"]').length === count, labels.length, { timeout });
}

describe('the campus widgets', () => {
  let backend;
  const running = [];
  before(async () => {
    backend = await startBackend();
    // The service's menu of that Monday and Tuesday.
    backend.sql(`insert into public.cafeteria_menu (date, kind, position, name_pt, name_en) values
      ('2025-03-10', 'soup', 1, 'Sopa de legumes', 'Vegetable soup'),
      ('2025-03-10', 'main', 1, 'Bacalhau à Brás', 'Salt cod à Brás'),
      ('2025-03-10', 'vegetarian', 1, 'Caril de grão', null),
      ('2025-03-11', 'soup', 1, 'Canja', 'Chicken broth'),
      ('2025-03-11', 'main', 1, 'Frango assado', 'Roast chicken')`);
  });
  after(async () => {
    for (const each of running.reverse()) await each.stop();
    await backend?.stop();
  });

  test('verifying the school address in the app turns the cafeteria widget from its prompt to the dishes', async () => {
    const ada = await backend.session('ada@example.com');
    await ada.call('POST', '/rest/v1/rpc/set_my_university', { p_slug: 'nova-sbe' });
    const device = await startDevice(backend, { signedInAs: 'ada@example.com', now });
    running.push({ stop: () => device.dispose() });
    // The app's window opens first: its session starts, and it writes the menu's state for the widgets.
    const app = await openDevice(device, desktop);
    running.push(app.browser);
    await app.page.waitForSelector('nav [role="tab"]', { timeout });
    const widgets = await startWidgets(device, { now });
    running.push(widgets);
    const board = await openDevice(widgets, phone);
    running.push(board.browser);
    await place(board.page, ['Add Cafeteria Small', 'Add Cafeteria Medium', 'Add Cafeteria Large']);
    await showsAll(board.page, 'Cafeteria', 0, ["Today's menu, right here", 'Verify your school email.']);
    await showsAll(board.page, 'Cafeteria', 1, ["Today's menu, right here", 'Confirm your Nova SBE email in Quorvel to see the cafeteria menu.',
      'Verify my email']);
    await keepScreenshot(board.page, 'cafeteria-prompt-390');

    // The prompt's capsule opens the app, which asks for the school address.
    await board.page.getByLabel('Cafeteria widget', { exact: true }).nth(1).getByText('Verify my email', { exact: true }).click();
    await waitForText(app.page, 'Confirm an address at Nova SBE', timeout);
    const schoolAddress = 'ada@novasbe.pt';
    await field(app.page, 'School email').fill(schoolAddress);
    await app.page.getByText('Send code', { exact: true }).click();
    await waitForText(app.page, `We sent a 6 digit code to ${schoolAddress}.`, timeout);
    await field(app.page, '6 digit code').fill(backend.mailedCode(schoolAddress));
    await waitForText(app.page, 'An address at Nova SBE is linked to your account.', timeout);

    // Before 15:00 the widgets show Monday's dishes, the main dish first in the small one.
    await showsAll(board.page, 'Cafeteria', 0, ['Menu', 'Today', 'Meat or fish', 'Salt cod à Brás', 'Caril de grão']);
    await showsAll(board.page, 'Cafeteria', 1, ["Today's menu", 'Duv Evazuvo', 'Vegetable soup', 'Sopa de legumes', 'Salt cod à Brás',
      'Bacalhau à Brás', 'Caril de grão']);
    await showsAll(board.page, 'Cafeteria', 2, ["Today's menu", 'Duv Evazuvo', 'Salt cod à Brás', 'Tomorrow', 'Roast chicken', 'Fast Track']);
    assert.ok(!(await widgetTexts(board.page, 'Cafeteria')).some((text) => text.includes('Verify')));
    await board.browser.stop();
    await inEveryLook(widgets, 3, 'cafeteria-menu', 'Salt cod à Brás');

    // From 15:00 they show Tuesday's.
    const afternoon = await startWidgets(device, { now: '2025-03-10T15:00:00Z' });
    running.push(afternoon);
    const later = await openDevice(afternoon, phone);
    running.push(later.browser);
    await later.page.waitForFunction(() => document.querySelectorAll('[aria-label="Cafeteria widget"]').length === 3, null, { timeout });
    await showsAll(later.page, 'Cafeteria', 0, ['Tomorrow', 'Roast chicken']);
    await showsAll(later.page, 'Cafeteria', 1, ["Tomorrow's menu", 'Chicken broth', 'Roast chicken']);
  });

  test("editing the card's expiry in the app changes the Student ID widget's status line, whose name and number need the board's token", async () => {
    const photos = mkdtempSync(join(tmpdir(), 'quorvel-campus-card-'));
    running.push({ stop: () => rmSync(photos, { recursive: true, force: true }) });
    execFileSync(process.env.QUORVEL_DRAW_CARD_PROGRAM, [join(photos, 'front.jpg')]);
    const device = await startDevice(backend, { signedInAs: 'lin@example.com', school: 'iscte', now });
    running.push({ stop: () => device.dispose() });
    const widgets = await startWidgets(device, { now });
    running.push(widgets);
    const board = await openDevice(widgets, phone);
    running.push(board.browser);
    await place(board.page, ['Add Student ID Small']);
    await showsAll(board.page, 'Student ID', 0, ['Student ID', 'Add your card', 'STUDENT CARD', 'Student Name', '12345678']);

    // The card is photographed in the app, without its back.
    const app = await openDevice(device, desktop);
    running.push(app.browser);
    const { page } = app;
    await page.click('nav [role="tab"][data-value="card"]');
    await waitForText(page, 'Add your student card', timeout);
    const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByText('Choose a picture…', { exact: true }).click()]);
    await chooser.setFiles(join(photos, 'front.jpg'));
    await page.getByText('Use photo', { exact: true }).click({ timeout });
    await page.getByText('Skip', { exact: true }).click({ timeout });
    await page.waitForFunction((number) => [...document.querySelectorAll('.tab-page input')].some((input) => input.value === number), cardNumber,
      { timeout });
    await showsAll(board.page, 'Student ID', 0, ['Student ID', cardNumber]);

    // An expiry a year away, then one in twelve days, then yesterday.
    const expiry = field(page, 'Expires');
    if (await expiry.count() === 0) await page.getByText('Add', { exact: true }).click();
    await expiry.fill('2026-03-10');
    await showsAll(board.page, 'Student ID', 0, ['Valid · Mar 2026']);
    await expiry.fill('2025-03-22');
    await showsAll(board.page, 'Student ID', 0, ['Expires in 12 days']);
    await keepScreenshot(board.page, 'student-id-soon-390');
    await expiry.fill('2025-03-09');
    await showsAll(board.page, 'Student ID', 0, ['Expired', cardName, cardNumber]);
    await inEveryLook(widgets, 1, 'student-id', 'Expired');

    // Without the token, or with another, the board serves nothing of the card.
    const address = new URL(widgets.address);
    const token = address.pathname.split('/')[1];
    assert.ok(token.length >= 16, `the board's address has a token: ${widgets.address}`);
    const wrong = token.replace(/./g, (letter) => (letter === 'a' ? 'b' : 'a'));
    for (const path of ['/', '/index.html', '/app-group/card-front.jpg', `/${wrong}/`, `/${wrong}/app-group/card-front.jpg`]) {
      const reply = await fetch(`${address.origin}${path}`, { signal: AbortSignal.timeout(10_000) });
      const body = await reply.text();
      assert.ok(reply.status >= 400, `${path} answered ${reply.status}`);
      assert.ok(!body.includes(cardName) && !body.includes(cardNumber), `${path} gave the card away`);
    }
    const stranger = await startBrowser(phone);
    running.push(stranger);
    const strangerPage = await stranger.context.newPage();
    await strangerPage.goto(`${address.origin}/${wrong}/`);
    const seen = await strangerPage.evaluate(() => document.body?.innerText ?? '');
    assert.ok(!seen.includes(cardName) && !seen.includes(cardNumber), 'a page without the token showed the card');
    assert.ok(!widgets.log().includes(cardName) && !widgets.log().includes(cardNumber), 'the board logged the card');

    // A tap on the widget opens the app on the card.
    await page.click('nav [role="tab"][data-value="today"]');
    await board.page.getByLabel('Student ID widget', { exact: true }).click({ position: { x: 20, y: 150 } });
    await eventually(() => page.evaluate(() => document.querySelector('nav [role="tab"][aria-selected="true"]')?.getAttribute('data-value')),
      (tab) => tab === 'card', 'the card tab', timeout);
  });
});
