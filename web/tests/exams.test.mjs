// The exams page and the exam calendar scan in headless Chromium against the real quorvel,
// backend and reader: an exam typed in, graded and deleted; a calendar staged from a PDF
// made here and a photo, or dropped on the page; and that calendar read, reviewed with and
// without a timetable.
// Each change is checked in the backend's exams table.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { waitForText } from './page_waits.mjs';
import { drop } from './picture_drops.mjs';

const desktop = { width: 1200, height: 800 };
const now = '2025-03-10T11:00:00Z';
const timeout = 120_000;

const shows = (page, text) => waitForText(page, text, timeout);
const hides = (page, text) =>
  page.waitForFunction((expected) => !shownText().includes(expected), text, { timeout });
const byLabel = (label) => `[aria-label="${label}"]`;
const button = (page, text) => page.locator('button', { hasText: text }).last();
// The text field of a labelled row, whichever of the two carries the label.
const field = (page, label) => page.locator(`:is(input, textarea)[aria-label="${label}"], [aria-label="${label}"] :is(input, textarea)`).first();

// A PDF written by hand: one A4 page per text, each line in Helvetica; `locked` adds an
// encryption dictionary that no empty password opens.
function pdf(pages, { locked = false } = {}) {
  const objects = ['<< /Type /Catalog /Pages 2 0 R >>',
    `<< /Type /Pages /Kids [${pages.map((_, index) => `${4 + 2 * index} 0 R`).join(' ')}] /Count ${pages.length} >>`,
    '<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>'];
  pages.forEach((text, index) => {
    objects.push(`<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents ${5 + 2 * index} 0 R >>`);
    const lines = text.split('\n').map((line) => `(${line.replace(/[()\\]/g, (c) => `\\${c}`)}) Tj T*`).join('\n');
    const content = `BT /F1 13 Tf 22 TL 40 780 Td\n${lines}\nET\n`;
    objects.push(`<< /Length ${content.length} >>\nstream\n${content}endstream`);
  });
  if (locked) objects.push(`<< /Filter /Standard /V 1 /R 2 /P -4 /O <${'A'.repeat(64)}> /U <${'5'.repeat(64)}> >>`);
  let file = '%PDF-1.4\n';
  const offsets = objects.map((object, index) => {
    const offset = file.length;
    file += `${index + 1} 0 obj\n${object}\nendobj\n`;
    return offset;
  });
  const xref = file.length;
  file += `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  for (const offset of offsets) file += `${String(offset).padStart(10, '0')} 00000 n \n`;
  const encrypt = locked ? ` /Encrypt ${objects.length} 0 R /ID [<00112233445566778899AABBCCDDEEFF> <00112233445566778899AABBCCDDEEFF>]` : '';
  file += `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R${encrypt} >>\nstartxref\n${xref}\n%%EOF\n`;
  return Buffer.from(file, 'latin1');
}

// An uncompressed 24-bit BMP of soft stripes: a photo with no text on it.
function photo(width = 320, height = 420) {
  const row = Math.ceil((width * 3) / 4) * 4;
  const data = Buffer.alloc(54 + row * height);
  data.write('BM', 0, 'latin1');
  data.writeUInt32LE(data.length, 2);
  data.writeUInt32LE(54, 10);
  data.writeUInt32LE(40, 14);
  data.writeInt32LE(width, 18);
  data.writeInt32LE(height, 22);
  data.writeUInt16LE(1, 26);
  data.writeUInt16LE(24, 28);
  data.writeUInt32LE(row * height, 34);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const at = 54 + y * row + x * 3;
      data[at] = 200 + ((x + y) % 40);
      data[at + 1] = 210;
      data[at + 2] = 220 - (y % 30);
    }
  }
  return data;
}

const header = 'Date    Time    Code    Course    Type    Room';
const calendarPages = [
  `Exam calendar, summer term 2025\n\n${header}\n12/05/2025    09:00-11:00    PHY101    Physics    Written exam    Room 1.05\n`
    + '14/05/2025    14:00-16:00    LAT210    Medieval Latin    Oral exam    Room 2.10\n',
  `${header}\n03/06/2025    10:00-12:00    PHY101    Physics    Resit    Room 1.05\n`
    + '05/06/2025    09:00-11:00    ART330    Baroque Painting    Written exam    Room 4.01\n',
  'General rules\n\nBring your student card to every exam.\nPhones stay in your bag.',
];

const pdfFile = (name, buffer) => ({ name, mimeType: 'application/pdf', buffer });
const photoFile = (name) => ({ name, mimeType: 'image/bmp', buffer: photo() });

async function choose(page, files, opener) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout }), opener()]);
  await chooser.setFiles(files);
}

async function waitForRows(backend, sql, expected) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const rows = (await backend.rows(sql)).map((columns) => columns.join('|'));
    if (JSON.stringify(rows) === JSON.stringify(expected)) return rows;
    if (Date.now() > deadline) assert.deepEqual(rows, expected);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

async function addClass(page, subject) {
  await page.click('nav [role="tab"][data-value="schedule"]');
  await button(page, 'Add a class').click();
  await field(page, 'Subject').fill(subject);
  await page.getByRole('button', { name: 'Save', exact: true }).click();
  // The schedule's own "New class" button stays: the sheet is gone with its field.
  await field(page, 'Subject').waitFor({ state: 'detached', timeout });
}

// The calendar's two pages and a photo without text, read by the backend.
async function readCalendar(page) {
  await button(page, 'Scan exam calendar').click();
  await choose(page, [pdfFile('calendar.pdf', pdf(calendarPages.slice(0, 2))), photoFile('photo.bmp')],
    () => button(page, 'Drop your exam calendar here').click());
  await shows(page, '3 pages ready');
  await button(page, 'Read 3 pages').click();
}

const examsOf = (email, status) => `select e.subject, to_char(e.date, 'YYYY-MM-DD'), coalesce(e.class_subject, '-') from exams e
  join auth.users u on u.id = e.user_id where u.email = '${email}' and e.status = '${status}' order by e.date`;

describe('the exams page and the exam calendar scan', () => {
  let backend;
  const devices = [];
  const browsers = [];
  before(async () => {
    backend = await startBackend();
  });
  after(async () => {
    for (const browser of browsers) await browser.stop();
    for (const device of devices) await device.dispose();
    await backend?.stop();
  });

  async function open(email) {
    const device = await startDevice(backend, { signedInAs: email, now });
    devices.push(device);
    const { browser, page } = await openDevice(device, desktop);
    browsers.push(browser);
    await page.click('nav [role="tab"][data-value="exams"]');
    await shows(page, 'No exams yet');
    return page;
  }

  test('an exam added by hand sits under its month, takes a grade once over, and is deleted after asking', async () => {
    const page = await open('ada@example.com');
    const userExams = "select subject, to_char(date, 'YYYY-MM-DD'), coalesce(grade, '-'), status from exams order by subject";
    await button(page, 'Add an exam').click();
    await shows(page, 'New exam');
    await field(page, 'Subject').fill('Ethics');
    await page.locator('label', { hasText: 'Has an end time' }).click();
    await button(page, 'Save').click();
    await hides(page, 'New exam');
    await shows(page, 'March 2025');
    await shows(page, 'Ethics');
    await waitForRows(backend, userExams, ['Ethics|2025-03-10|-|accepted']);

    // 09:00 to 11:00 today, and the app's clock stands at 11:00: the exam is over.
    await page.click(byLabel('Add grade'));
    // On a machine running every test at once the grade alert can still be moving in when
    // it is pressed: its field and button are waited for and pressed without a stable box.
    const grade = page.locator('input[placeholder="e.g. 15.5"]');
    await grade.waitFor({ timeout });
    await grade.fill(' 17,5 ');
    await button(page, 'Save').dispatchEvent('click');
    await page.waitForSelector(byLabel('Grade 17,5'), { timeout });
    await waitForRows(backend, userExams, ['Ethics|2025-03-10|17,5|accepted']);

    await page.locator('button', { hasText: 'Ethics' }).first().click();
    await button(page, 'Delete exam').click();
    await shows(page, 'Delete this exam?');
    await button(page, 'Keep it').click();
    await waitForRows(backend, userExams, ['Ethics|2025-03-10|17,5|accepted']);
    await button(page, 'Delete exam').click();
    // The sheet's own "Delete exam" stays in the page under the alert: confirm in the alert.
    await page.locator('.dialog button', { hasText: 'Delete exam' }).dispatchEvent('click');
    await shows(page, 'No exams yet');
    await waitForRows(backend, userExams, []);
  });

  test('a PDF and a photo become numbered pages, bad files each say why and take nothing away, and the page limit holds', async () => {
    const page = await open('bea@example.com');
    await button(page, 'Scan exam calendar').click();
    await choose(page, [pdfFile('calendar.pdf', pdf(calendarPages)), photoFile('photo.bmp')],
      () => button(page, 'Drop your exam calendar here').click());
    await shows(page, '4 pages ready');
    for (const number of [1, 2, 3, 4]) await page.waitForSelector(byLabel(`Remove page ${number}`), { timeout });

    // The rules page is no calendar page: it goes, and the tiles are numbered again.
    await page.click(byLabel('Remove page 3'));
    await shows(page, '3 pages ready');
    assert.equal(await page.locator(byLabel('Remove page 4')).count(), 0);

    // Bad files give their own message and take nothing away.
    await choose(page, [pdfFile('locked.pdf', pdf(calendarPages, { locked: true }))], () => button(page, 'Add files or pictures').click());
    await shows(page, 'This PDF is protected with a password. Open it, remove the password and try again.');
    await choose(page, [pdfFile('damaged.pdf', Buffer.from('%PDF-1.4\n1 0 obj << /Type /Cat'))], () => button(page, 'Add files or pictures').click());
    await shows(page, 'This PDF could not be opened.');
    const forty = Array.from({ length: 40 }, (_, index) => (index === 20 ? calendarPages[1] + '07/06/2025 x\n' : `Page ${index + 1} of the rules`));
    await choose(page, [pdfFile('forty.pdf', pdf(forty))], () => button(page, 'Add files or pictures').click());
    await shows(page, 'This PDF has 40 pages. We kept the 1 that look like a calendar.');
    await shows(page, '4 pages ready');

    // Up to the limit of 8, then no more.
    await choose(page, [1, 2, 3, 4, 5].map((index) => photoFile(`more${index}.bmp`)), () => button(page, 'Add files or pictures').click());
    await shows(page, '8 pages ready');
    await shows(page, 'Page limit reached');
    for (const number of [8, 7, 6, 5, 4]) await page.click(byLabel(`Remove page ${number}`));
    await shows(page, '3 pages ready');
    await shows(page, 'Add files or pictures');

    await page.locator('button', { hasText: 'Read 3 pages' }).waitFor({ timeout });
  });

  test('the list keeps to a centred column 900 wide, and a calendar dropped on the page opens the scan with its pages', async () => {
    const page = await open('eve@example.com');
    // The column and the page around it, from the empty list's text outwards.
    const { column, around } = await page.getByText('No exams yet').evaluate((text) => {
      let element = text;
      while (element && Math.round(element.getBoundingClientRect().width) !== 900) element = element.parentElement;
      if (!element) return {};
      let outer = element.parentElement;
      while (outer && Math.round(outer.getBoundingClientRect().width) <= 900) outer = outer.parentElement;
      const box = (node) => { const { left, right } = node.getBoundingClientRect(); return { left, right }; };
      return { column: box(element), around: box(outer) };
    });
    assert.ok(column, 'no 900-wide column around the exams list');
    assert.ok(around.right - around.left > 900, 'the window leaves the page no more than 900');
    assert.ok(Math.abs((column.left - around.left) - (around.right - column.right)) <= 1, `not centred: ${JSON.stringify({ column, around })}`);

    const calendar = pdf(calendarPages.slice(0, 2));
    await drop(page, 'No exams yet', { name: 'calendar.pdf', type: 'application/pdf', base64: calendar.toString('base64') });
    await shows(page, '2 pages ready');
    await button(page, 'Read 2 pages').waitFor({ timeout });
  });

  test('with a timetable the review ticks the exams of the student\'s subjects, and adding them opens the calendar on exams', async () => {
    const page = await open('cai@example.com');
    await addClass(page, 'Physics');
    await page.click('nav [role="tab"][data-value="exams"]');
    await readCalendar(page);
    await shows(page, 'Exams for your classes');
    await button(page, 'Other subjects in this calendar (2)').click();
    await shows(page, 'Medieval Latin');
    await shows(page, 'Baroque Painting');
    await button(page, 'Add 2 exams').waitFor({ timeout });
    // Ticked: the two Physics exams, both in Room 1.05; the other subjects' are not.
    const ticked = '[aria-selected="true"]:not([role="tab"])';
    assert.equal(await page.locator(ticked).count(), 2);
    assert.equal(await page.locator(ticked, { hasText: 'Room 1.05' }).count(), 2);
    await button(page, 'Add 2 exams').click();
    await shows(page, '2 exams added');
    await page.waitForSelector('nav [role="tab"][data-value="calendar"][aria-selected="true"]', { timeout });
    // The calendar in its exams mode lists the two under their months: the exams page inside the calendar's own.
    await page.waitForFunction(() => ['2025-05', '2025-06'].every((month) => {
      const rows = document.querySelector(`[data-id*="#calendar-page"] [data-id*="#month-${month}"]`);
      return rows?.textContent.includes('Physics') && rows.textContent.includes('Room 1.05');
    }), null, { timeout });
    await waitForRows(backend, examsOf('cai@example.com', 'accepted'),
      ['Physics|2025-05-12|Physics', 'Physics|2025-06-03|Physics']);
  });

  test('without a timetable the exams are kept for later, and found once the subject is in the week', async () => {
    const page = await open('dan@example.com');
    await readCalendar(page);
    await shows(page, 'The exams stay here until you add your timetable.');
    await button(page, 'Keep 4 exams for later').click();
    await shows(page, 'Exams saved. Add your timetable to find yours.');
    await waitForRows(backend, examsOf('dan@example.com', 'pending'), ['Physics|2025-05-12|-', 'Medieval Latin|2025-05-14|-',
      'Physics|2025-06-03|-', 'Baroque Painting|2025-06-05|-']);

    await addClass(page, 'Physics');
    await page.click('nav [role="tab"][data-value="exams"]');
    await page.locator('button', { hasText: 'We found 1 subject of your timetable' }).click();
    await shows(page, 'Exams for your classes');
    await button(page, 'Add 2 exams').click();
    await shows(page, '2 exams added');
    await waitForRows(backend, examsOf('dan@example.com', 'accepted'),
      ['Physics|2025-05-12|Physics', 'Physics|2025-06-03|Physics']);
  });
});
