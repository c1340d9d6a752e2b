// The calendar tab in headless Chromium against the real quorvel and backend, on a device
// whose student is signed in with a seeded timetable: moving between months with the
// header's previous and next, the title back to today, and a swipe; the header's row; the
// five views of the seeded month, picked from the header's view menu; the view kind and the
// filter kept over a reload; a year tile and an entry opened; the wide month's agenda
// scrolling on its own; and a day's classes cancelled and restored from the agenda, as the
// calendar, its week view and the Today tab show them.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { findLayoutFaults } from './layout_faults.mjs';
import { settled } from './page_waits.mjs';

const desktop = { width: 1200, height: 800 };
// Monday 10 March 2025, 12:00 in Berlin.
const now = '2025-03-10T11:00:00Z';

const byLabel = (label) => `[aria-label="${label}"]`;
// The leaf element of the tab's page whose text is exactly `text`.
const leaf = (page, text) => page.locator('.tab-page *:not(:has(*))', { hasText: new RegExp(`^${text}$`) }).first();
const openTab = (page, tab) => page.click(`nav [role="tab"][data-value="${tab}"]`);
const shows = (page, text) => page.waitForFunction((expected) => shownText().includes(expected), text);
const gone = (page, text) => page.waitForFunction((expected) => !shownText().includes(expected), text);

// Picks `kind` from the header's view menu with real clicks, which land only if the open menu
// lies above the page under it. The page settles first: a frame still on its way (after a
// change of the window's size, or a month that came into sight) may build the header anew,
// and with it the menu, closed, between the two clicks.
async function chooseView(page, current, kind) {
  await settled(page);
  await page.click(`${byLabel(`Change view, now ${current}`)} .menu-label`);
  await page.locator('.menu-pop:not([hidden])').getByRole('button', { name: kind, exact: true }).click();
  await page.waitForSelector(byLabel(`Change view, now ${kind}`));
}

// The header's title and controls (new-event buttons among them) as the page lays them out.
function headerBoxesOf(titleText) {
  const box = (element) => {
    const { left, right, top, bottom } = element.getBoundingClientRect();
    return { left, right, top, bottom };
  };
  const titleLeaf = [...document.querySelectorAll('.tab-page .ml *:not(:has(*))')].find((leaf) => leaf.textContent === titleText);
  const controls = ['[aria-label="Date range"]', '[aria-label="Filter"]', '[aria-label^="Change view"]', '[aria-label^="Previous"]',
    '[aria-label^="Next"]', '[aria-label="Event from a picture"]', '[aria-label="New event"]']
    .map((selector) => document.querySelector(`.tab-page .ml ${selector}`)).filter(Boolean);
  return { title: titleLeaf && box(titleLeaf), controls: controls.map((control) => ({ label: control.getAttribute('aria-label'), ...box(control) })) };
}

// Whether the title overlaps none of the header's controls and stands on their row.
function headerIsClear(titleText) {
  const { title, controls } = headerBoxesOf(titleText);
  return Boolean(title) && controls.length >= 5 && controls.every((control) =>
    (title.right <= control.left || control.right <= title.left) && title.top < control.bottom && control.top < title.bottom);
}

// A drag with the mouse across the page from the middle of `from`, `dx` points sideways.
async function swipe(page, from, dx, dy = 0) {
  const box = await from.boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let step = 1; step <= 8; step += 1) await page.mouse.move(x + (dx * step) / 8, y + (dy * step) / 8);
  await page.mouse.up();
}

// What is wrong with the full month as the page lays it out, measured against the page's own
// landmarks: the tab's page, the weekday header above the grid and the grid's own cells.
// The seeded month is March 2025 (six rows, the 1st a Saturday).
function fullMonthProblems() {
  const problems = [];
  const near = (a, b, slack = 1.5) => Math.abs(a - b) <= slack;
  const tabPage = document.querySelector('.tab-page').getBoundingClientRect();
  const weekdays = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'];
  const cells = [];
  for (let day = 1; day <= 31; day += 1) {
    const column = (day + 4) % 7;
    const button = document.querySelector(`.tab-page [aria-label="${weekdays[column]}, March ${day}"]`);
    if (!button) return [`no cell for March ${day}`];
    const number = [...button.querySelectorAll('*')].find((element) => element.childElementCount === 0 && element.textContent === String(day))
      ?? [...button.querySelectorAll('*')].find((element) => [...element.childNodes].some((node) => node.nodeType === 3 && node.textContent === String(day)));
    cells.push({ day, column, row: Math.floor((day + 4) / 7), box: button.getBoundingClientRect(), number: number?.getBoundingClientRect(), button });
  }
  const headers = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'].map((name) =>
    [...document.querySelectorAll('.tab-page *')].find((element) => element.childElementCount === 0 && element.textContent === name)?.getBoundingClientRect());
  if (headers.some((header) => !header)) return ['no weekday header'];

  const width = cells[0].box.width;
  for (const cell of cells) {
    const { box } = cell;
    const header = headers[cell.column];
    if (!near(box.left + box.width / 2, header.left + header.width / 2)) problems.push(`March ${cell.day} is not under its weekday: ${box.left}–${box.right}, header ${header.left}–${header.right}`);
    if (!near(box.width, width)) problems.push(`March ${cell.day} is ${box.width} wide, March 1 ${width}`);
    const first = cells.find((other) => other.row === cell.row);
    if (!near(box.top, first.box.top) || !near(box.bottom, first.box.bottom)) problems.push(`March ${cell.day} is not level with March ${first.day}`);
    if (!cell.number || !first.number || !near(cell.number.top, first.number.top)) problems.push(`the number of March ${cell.day} stands at ${cell.number?.top}, that of March ${first.day} at ${first.number?.top}`);
    else if (cell.number.top < box.top || cell.number.top > box.top + 8) problems.push(`the number of March ${cell.day} is not at the top of its cell (${cell.number.top}, cell ${box.top})`);
    // Every chip: one line inside its 15 pt, within its cell.
    for (const element of cell.button.querySelectorAll('*')) {
      const text = [...element.childNodes].find((node) => node.nodeType === 3 && node.textContent.trim() && node.textContent !== String(cell.day));
      if (!text || element.closest('[aria-hidden="true"]')) continue;
      const chip = element.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(text);
      const lines = new Set([...range.getClientRects()].filter((line) => line.bottom > chip.top + 1 && line.top < chip.bottom - 1).map((line) => Math.round(line.top)));
      if (lines.size !== 1) problems.push(`"${text.textContent}" on March ${cell.day} shows ${lines.size} lines`);
      if (chip.height > 15.5 && !/^\+\d+$/.test(text.textContent)) problems.push(`"${text.textContent}" on March ${cell.day} is ${chip.height} high`);
      if (chip.left < box.left - 0.5 || chip.right > box.right + 0.5) problems.push(`"${text.textContent}" on March ${cell.day} sticks out of its cell`);
    }
  }
  // The grid spans the page less the same inset on either side, and its rows reach down to
  // the page's foot, less the month's own bottom padding (8 pt), without passing it.
  const left = cells.find((cell) => cell.column === 0).box.left;
  const right = cells.find((cell) => cell.column === 6).box.right;
  if (!near(left - tabPage.left, tabPage.right - right) || left - tabPage.left > 25) problems.push(`the grid spans ${left}–${right} of the page's ${tabPage.left}–${tabPage.right}`);
  const bottom = cells[cells.length - 1].box.bottom;
  if (bottom > tabPage.bottom + 0.5 || bottom < tabPage.bottom - 10) problems.push(`the last row ends at ${bottom}, the page at ${tabPage.bottom}`);
  return problems;
}

describe('the calendar tab', () => {
  let backend;
  let device;
  let opened;
  before(async () => {
    backend = await startBackend();
    device = await startDevice(backend, { signedInAs: 'cleo@example.com', yearOfData: true, now });
    opened = await openDevice(device, desktop);
    await openTab(opened.page, 'calendar');
    await leaf(opened.page, 'March 2025').waitFor();
  });
  after(async () => {
    await opened?.browser.stop();
    await device?.dispose();
    await backend?.stop();
  });

  test('previous and next move a month, the title goes back to today, and an 80 pt swipe moves one month', async () => {
    const { page } = opened;
    await page.click(byLabel('Next month'));
    await leaf(page, 'April 2025').waitFor();
    await page.click(byLabel('Previous month'));
    await leaf(page, 'March 2025').waitFor();
    await page.click(byLabel('Previous month'));
    await leaf(page, 'February 2025').waitFor();
    await leaf(page, 'February 2025').click();
    await leaf(page, 'March 2025').waitFor();

    await swipe(page, page.locator(byLabel('Wednesday, March 12')), -80);
    await leaf(page, 'April 2025').waitFor();
    await swipe(page, page.locator(byLabel('Wednesday, April 16')), 80);
    await leaf(page, 'March 2025').waitFor();
  });

  test('the header keeps its title clear of every control, and its view menu opens each of the five views of the seeded month', async () => {
    const { page } = opened;
    // What each view shows of the seeded March: its period title and entries of the seeded timetable.
    const views = [
      { kind: 'Full month', title: 'March 2025', shown: byLabel('Wednesday, March 12') },
      { kind: 'Day', title: 'Monday, March 10', shown: byLabel('Linear Algebra, 10:00–11:30, R101 · Lecture') },
      { kind: 'List', title: 'March', shown: byLabel('Wednesday, March 12') },
      { kind: 'Week', title: '10 – Mar 16 2025', shown: byLabel('Philosophy, 13:00–14:30') },
      { kind: 'Year', title: '2025', shown: byLabel('Wednesday, March 12, 3 things') },
      { kind: 'Month', title: 'March 2025', shown: byLabel('Wednesday, March 12') },
    ];
    let current = 'Month';
    for (const view of views) {
      await chooseView(page, current, view.kind);
      current = view.kind;
      await leaf(page, view.title).waitFor();
      await page.locator(view.shown).first().waitFor();
      if (view.kind === 'Full month') {
        assert.match(await page.getAttribute(byLabel('Wednesday, March 12'), 'aria-valuetext'), /^Databases, Networks, Philosophy/);
      }
      // The title is centred in the room the controls leave: once the page has placed it (with
      // the pointer off the header, whose labels widen under it), it overlaps none of them.
      await page.mouse.move(5, 790);
      const inPage = (call) => `(() => { ${headerBoxesOf}\n${headerIsClear}\nreturn ${call}(${JSON.stringify(view.title)}); })()`;
      const clear = await page.waitForFunction(inPage('headerIsClear'), null, { timeout: 10000 }).then(() => true, () => false);
      const boxes = await page.evaluate(inPage('headerBoxesOf'));
      assert.ok(clear, `${view.kind}: the title and the header's controls overlap: ${JSON.stringify(boxes)}`);
    }
  });

  test('the full month fills the page at a desktop and a phone size: columns under their weekdays, days at the top of level rows, chips on one line', async () => {
    const { page } = opened;
    await chooseView(page, 'Month', 'Full month');
    for (const viewport of [desktop, { width: 1600, height: 1000 }, { width: 390, height: 844 }, desktop]) {
      await page.setViewportSize(viewport);
      const inPage = `(() => { ${fullMonthProblems}\nreturn fullMonthProblems(); })()`;
      const laidOut = await page.waitForFunction(`${inPage}.length === 0`, null, { timeout: 10000 }).then(() => true, () => false);
      const problems = await page.evaluate(inPage);
      assert.ok(laidOut, `${viewport.width}×${viewport.height}: ${problems.join('; ')}`);
    }
    await page.waitForSelector('nav.sidebar');
    await chooseView(page, 'Full month', 'Month');
  });

  test("the week view puts each day's header over that day's column at a desktop and a phone size", async () => {
    const { page } = opened;
    await chooseView(page, 'Month', 'Week');
    // The seeded timetable's afternoon class of each weekday of the week of March 10, each alone in its column.
    const afternoons = ['Physics', 'Economics', 'Philosophy', 'Signals', 'Operations Research'];
    const cardsOffTheirDays = (subjects) => subjects.flatMap((subject, index) => {
      const day = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday'][index];
      const header = document.querySelector(`.tab-page [aria-label="${day}, March ${10 + index}"]`)?.getBoundingClientRect();
      const card = document.querySelector(`.tab-page [aria-label="${subject}, 13:00–14:30"]`)?.getBoundingClientRect();
      if (!header || !card) return [`no header or card for ${day}`];
      // A card spans its column less 2 pt on either side.
      const within = card.left >= header.left && card.right <= header.right && card.left - header.left <= 3 && header.right - card.right <= 3;
      return within ? [] : [`${subject} spans ${card.left}–${card.right}, the header of ${day} ${header.left}–${header.right}`];
    });
    for (const viewport of [{ width: 1440, height: 900 }, { width: 390, height: 844 }]) {
      await page.setViewportSize(viewport);
      const placed = await page.waitForFunction(`(${cardsOffTheirDays})(${JSON.stringify(afternoons)}).length === 0`, null, { timeout: 10000 })
        .then(() => true, () => false);
      const problems = [
        ...(placed ? [] : await page.evaluate(`(${cardsOffTheirDays})(${JSON.stringify(afternoons)})`)),
        ...(await findLayoutFaults(page)).filter((fault) => fault.startsWith('the day header')),
      ];
      assert.deepEqual(problems, [], `${viewport.width}×${viewport.height}`);
    }
    await page.setViewportSize(desktop);
    await page.waitForSelector('nav.sidebar');
    await chooseView(page, 'Week', 'Month');
  });

  test('the view kind and the filter survive a reload', async () => {
    const { page } = opened;
    await chooseView(page, 'Month', 'Week');
    await leaf(page, '10 – Mar 16 2025').waitFor();
    await page.click(byLabel('Filter'));
    const exams = page.locator('label.tg', { hasText: 'Exams' });
    await exams.click();
    await page.waitForFunction(() => [...document.querySelectorAll('label.tg')]
      .some((row) => row.textContent.includes('Exams') && !row.querySelector('input').checked));
    await shows(page, 'Show everything');
    await page.keyboard.press('Escape');
    await page.locator('.popover').waitFor({ state: 'detached' });

    await page.reload();
    await page.waitForSelector(byLabel('Change view, now Week'));
    await leaf(page, '10 – Mar 16 2025').waitFor();
    await shows(page, 'Filter · on');
    await page.click(byLabel('Filter'));
    await page.waitForFunction(() => [...document.querySelectorAll('label.tg')]
      .some((row) => row.textContent.includes('Exams') && !row.querySelector('input').checked));
    await page.locator('button', { hasText: 'Show everything' }).click();
    await gone(page, 'Show everything');
    await page.waitForSelector(`${byLabel('Filter')}[aria-valuetext="Off"]`);
    await page.keyboard.press('Escape');
    await page.locator('.popover').waitFor({ state: 'detached' });
    await chooseView(page, 'Week', 'Month');
  });

  test("the year builds a month's tiles once its card comes into view", async () => {
    const { page } = opened;
    const shots = process.env.QUORVEL_SHOTS ?? '/tmp';
    // December's first day, with or without the count of what is planned on it.
    const december = `${byLabel('Monday, December 1')}, [aria-label^="Monday, December 1,"]`;
    // A height that leaves December's row below the fold at a desktop width.
    await page.setViewportSize({ width: 1440, height: 640 });
    await chooseView(page, 'Month', 'Year');
    await page.locator(byLabel('Monday, January 6')).waitFor();
    // December's place waits as an empty card, without tiles.
    assert.equal(await page.locator(december).count(), 0, 'December is built before it shows');
    await page.screenshot({ path: `${shots}/year-top-desktop.png` });
    await page.locator('.tab-page [data-id$="#empty-12"]').scrollIntoViewIfNeeded();
    await page.locator(december).first().waitFor();
    await page.screenshot({ path: `${shots}/year-bottom-desktop.png` });
    await page.setViewportSize({ width: 390, height: 844 });
    await page.locator(byLabel('Monday, January 6')).waitFor();
    await page.screenshot({ path: `${shots}/year-phone.png` });
    await page.setViewportSize(desktop);
    // Back at the top, where the next visit of the year starts.
    await page.locator(byLabel('Monday, January 6')).scrollIntoViewIfNeeded();
    await chooseView(page, 'Year', 'Month');
  });

  test('a year tile opens its month, and an entry of the list opens its sheet', async () => {
    const { page } = opened;
    await chooseView(page, 'Month', 'Year');
    await page.click(byLabel('Wednesday, April 16, 3 things'));
    await page.waitForSelector(byLabel('Change view, now Month'));
    await leaf(page, 'April 2025').waitFor();
    await page.locator(`${byLabel('Wednesday, April 16')}[aria-selected="true"]`).waitFor();
    await leaf(page, 'April 2025').click();
    await leaf(page, 'March 2025').waitFor();

    await chooseView(page, 'Month', 'List');
    await page.locator(byLabel('Linear Algebra, 10:00–11:30, R101 · Lecture')).first().click();
    // The class's sheet for that day, over the page: the term's first Monday.
    const sheetNote = page.locator(':text-is("Only Monday, March 10. Your weekly schedule stays the same.")');
    await sheetNote.waitFor();
    await page.locator(':text-is("Class")').first().waitFor();
    await page.click(byLabel('Close'));
    await sheetNote.waitFor({ state: 'detached' });
    await chooseView(page, 'List', 'Month');
  });

  test("the wide month's agenda scrolls on its own, beside the grid", async () => {
    const { page } = opened;
    const agenda = page.locator('.sc-v', { hasText: 'Tuesday, March 11' }).last();
    await agenda.waitFor();
    const sizes = await agenda.evaluate((scroll) => ({ client: scroll.clientHeight, content: scroll.scrollHeight, top: scroll.getBoundingClientRect().top }));
    assert.ok(sizes.content > sizes.client, `the agenda (${sizes.client} high) holds more than it shows (${sizes.content})`);
    const gridTop = async () => (await page.locator(byLabel('Wednesday, March 12')).boundingBox()).y;
    const before = await gridTop();
    const box = await agenda.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, 300);
    await agenda.evaluate((scroll) => new Promise((resolve) => {
      const check = () => (scroll.scrollTop > 0 ? resolve() : requestAnimationFrame(check));
      check();
    }));
    assert.equal(await gridTop(), before, 'the grid stays where it was');
    await agenda.evaluate((scroll) => { scroll.scrollTop = 0; });
  });

  test("cancelling today's classes empties the day in the calendar, its week and Today, and restoring brings them back", async () => {
    const { page } = opened;
    const todayRow = () => page.waitForFunction(() => [...document.querySelectorAll('.tab-page button')]
      .some((row) => row.textContent.startsWith('10:00Linear Algebra')));
    const noTodayRow = () => page.waitForFunction(() => ![...document.querySelectorAll('.tab-page button')]
      .some((row) => row.textContent.startsWith('10:00Linear Algebra')));
    await page.locator('.tab-page button', { hasText: 'Linear Algebra' }).first().waitFor();
    await page.locator(byLabel("Cancel this day's classes")).first().click();
    await page.locator(byLabel("Restore this day's classes")).first().waitFor();
    await page.locator('.tab-page button', { hasText: 'No class' }).first().waitFor();
    await chooseView(page, 'Month', 'Week');
    await page.locator('.tab-page', { hasText: 'No class' }).waitFor();
    await page.locator(byLabel('Linear Algebra, 10:00–11:30')).waitFor({ state: 'detached' });
    await chooseView(page, 'Week', 'Month');
    await openTab(page, 'today');
    await page.locator('nav [role="tab"][data-value="today"][aria-selected="true"]').waitFor();
    await noTodayRow();

    await openTab(page, 'calendar');
    await page.locator(byLabel("Restore this day's classes")).first().click();
    await page.locator(byLabel("Cancel this day's classes")).first().waitFor();
    await page.waitForFunction(() => ![...document.querySelectorAll('.tab-page button')].some((row) => row.textContent.includes('No class')));
    await chooseView(page, 'Month', 'Week');
    await page.locator(byLabel('Linear Algebra, 10:00–11:30')).first().waitFor();
    await chooseView(page, 'Week', 'Month');
    await openTab(page, 'today');
    await todayRow();
  });
});
