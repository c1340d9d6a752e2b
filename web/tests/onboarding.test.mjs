// The onboarding in headless Chromium against the real quorvel and backend, on a device
// nobody signed in on: a new student from the welcome page to the shell, with the code
// read from the outbox; a wrong code and the resend countdown; a reload mid-flow; and
// the school sheet from the profile (a school address verified with the mailed code, an
// address at another domain, a school request); the finished account on a fresh home; and
// a second student whose dropped timetable photo is read into the week.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { openDevice, startBackend, startDevice } from './app_harness.mjs';
import { settled } from './page_waits.mjs';
import { drop } from './picture_drops.mjs';

const desktop = { width: 1200, height: 800 };
const now = '2025-03-10T11:00:00Z';

const shows = (page, text) => page.waitForFunction((expected) => shownText().includes(expected), text);
const gone = (page, text) => page.waitForFunction((expected) => !shownText().includes(expected), text);
const field = (page, label) => page.locator(`input[aria-label="${label}"], [aria-label="${label}"] input`).first();
const button = (page, title) => page.locator(`button:has-text("${title}")`).first();

async function typeCode(page, code) {
  const boxes = field(page, '6 digit verification code');
  await boxes.focus();
  await page.keyboard.type(code, { delay: 30 });
}

describe('the onboarding', () => {
  const address = 'ada@novasbe.pt';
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

  test('the welcome page leads to the e-mail step, which sends a code', async () => {
    opened = await openDevice(device, desktop);
    const { page } = opened;
    await shows(page, 'Your schedule, beautifully simple.');
    await button(page, 'Continue with email').click();
    await shows(page, "What's your email?");
    assert.equal(await button(page, 'Send code').isDisabled(), true);
    await field(page, 'Email').fill(' Ada@NovaSBE.pt ');
    await button(page, 'Send code').click();
    await shows(page, `We sent a 6 digit code to ${address}.`);
  });

  test('a wrong code shows the backend\'s sentence, and the pinned clock holds the resend countdown at 60 s', async () => {
    const { page } = opened;
    await shows(page, 'Resend code in 60s');
    assert.equal(await button(page, 'Resend code in 60s').isDisabled(), true);
    await typeCode(page, '000000');
    await shows(page, 'That code is wrong or has expired. Request a new one.');
  });

  test('the sixth digit of the code from the outbox signs in, and the school of the domain is chosen', async () => {
    const { page } = opened;
    await typeCode(page, backend.mailedCode(address));
    await shows(page, 'Where do you study?');
    await shows(page, 'Matches your email');
    await shows(page, 'Your novasbe.pt email verifies this school.');
    await button(page, 'Continue').click();
    await shows(page, 'What should we call you?');
    const [[school]] = backend.sql(
      "select u.slug from public.profiles p join public.universities u on u.id = p.university_id join auth.users a on a.id = p.id where a.email = :'email'",
      { email: address });
    assert.equal(school, 'nova-sbe');
  });

  test('reloading the page mid-flow resumes at the school step with the saved school', async () => {
    const { page } = opened;
    await page.reload();
    await shows(page, 'Where do you study?');
    await shows(page, 'Your novasbe.pt email verifies this school.');
    await button(page, 'Continue').click();
    await shows(page, 'What should we call you?');
  });

  test('name, about you and "later" for the timetable end in the shell, and the backend holds it all', async () => {
    const { page } = opened;
    await field(page, 'First name').fill(' Ada ');
    await button(page, 'Continue').click();
    await shows(page, 'A little about you');
    await button(page, 'Master').click();
    await button(page, 'A friend').click();
    await button(page, 'Continue').click();
    await shows(page, 'Add your schedule');
    await shows(page, 'Drop a photo here');
    await button(page, "I'll do it later").click();
    await page.waitForSelector('nav[role="tablist"]');
    const [[name, completed]] = backend.sql(
      "select p.name, (p.onboarding_completed_at is not null)::text from public.profiles p join auth.users a on a.id = p.id where a.email = :'email'",
      { email: address });
    assert.equal(name, 'Ada');
    assert.equal(completed, 'true');
    const [[study, source, skipped]] = backend.sql(
      "select o.study, o.source, o.skipped::text from public.onboarding_answers o join auth.users a on a.id = o.user_id where a.email = :'email'",
      { email: address });
    assert.deepEqual([study, source, skipped], ['Master', 'A friend', 'false']);
  });

  test('the profile\'s School row, with the school\'s logo, opens the school sheet, which refuses an address at another domain', async () => {
    const { page } = opened;
    // The schedule tab asks about notifications first, over the dimmed window.
    await shows(page, 'Stay on top of your classes');
    await button(page, 'Not now').click();
    await gone(page, 'Stay on top of your classes');
    await page.click('nav [role="tab"][data-value="profile"]');
    await shows(page, 'Sign out');
    // The row reads "School", the logo (the initials, as no picture ships for it), the name.
    await page.locator('button', { hasText: /^\s*School\s*NS\s*Nova SBE/ }).first().click();
    await shows(page, 'Confirm an address at Nova SBE');
    await field(page, 'School email').fill('ada@example.org');
    await button(page, 'Send code').click();
    await shows(page, 'That address does not belong to your school. Use one that ends in @novasbe.pt.');
  });

  test('a school address is verified with the code from the outbox', async () => {
    const { page } = opened;
    const schoolAddress = 'ada.lovelace@novasbe.pt';
    await field(page, 'School email').fill(schoolAddress);
    await button(page, 'Send code').click();
    await shows(page, `We sent a 6 digit code to ${schoolAddress}.`);
    await field(page, '6 digit code').fill(backend.mailedCode(schoolAddress));
    await shows(page, 'An address at Nova SBE is linked to your account.');
    const [[verified, linked]] = backend.sql(
      "select (p.university_verified_at is not null)::text, (select v.email from public.verified_school_emails v where v.user_id = p.id) from public.profiles p join auth.users a on a.id = p.id where a.email = :'email'",
      { email: address });
    assert.deepEqual([verified, linked], ['true', schoolAddress]);
  });

  test('a school that is not listed is requested, and the sheet goes on without a school', async () => {
    const { page } = opened;
    await button(page, 'Change school').click();
    await page.getByText("My school isn't listed").click();
    await shows(page, 'Tell us which one is missing and we will add it.');
    await field(page, 'School name').fill(' Escola de Música ');
    await button(page, 'Send and continue').click();
    await shows(page, 'No school selected');
    const requests = backend.sql(
      "select r.name from public.school_requests r join auth.users a on a.id = r.user_id where a.email = :'email'",
      { email: address });
    assert.deepEqual(requests, [['Escola de Música']]);
  });

  test('the finished account signing in on a fresh home goes straight to the shell', async () => {
    await opened.browser.stop();
    opened = null;
    const fresh = await startDevice(backend, { now });
    try {
      opened = await openDevice(fresh, desktop);
      const { page } = opened;
      await button(page, 'Continue with email').click();
      await field(page, 'Email').fill(address);
      await button(page, 'Send code').click();
      await shows(page, 'Check your inbox');
      await typeCode(page, backend.mailedCode(address));
      await page.waitForSelector('nav[role="tablist"]');
      assert.equal(await page.locator('text=Where do you study?').count(), 0);
    } finally {
      await opened?.browser.stop();
      opened = null;
      await fresh.dispose();
    }
  });

  test('a timetable photo dropped on the last step is read in four steps, and its classes are the new week', async () => {
    const other = 'bea@novasbe.pt';
    const folder = mkdtempSync(join(tmpdir(), 'quorvel-e2e-onboarding-'));
    const fresh = await startDevice(backend, { now });
    try {
      const picture = join(folder, 'Timetable.png');
      const subjects = execFileSync(process.env.QUORVEL_TIMETABLE_PICTURE_PROGRAM, [picture], { encoding: 'utf8' }).trim().split('\n');
      opened = await openDevice(fresh, desktop);
      const { page } = opened;
      await button(page, 'Continue with email').click();
      await field(page, 'Email').fill(other);
      await button(page, 'Send code').click();
      await shows(page, 'Check your inbox');
      await typeCode(page, backend.mailedCode(other));
      await shows(page, 'Where do you study?');
      await button(page, 'Continue').click();
      await shows(page, 'What should we call you?');
      await field(page, 'First name').fill('Bea');
      await button(page, 'Continue').click();
      await shows(page, 'A little about you');
      await button(page, 'Skip for now').click();
      await shows(page, 'Drop a photo here');
      // A step can pass between two polls of a loaded machine: every text the page shows is kept.
      await page.evaluate(() => {
        window.seenTexts = new Set();
        new MutationObserver(() => window.seenTexts.add(shownText())).observe(document.body, { subtree: true, childList: true, characterData: true });
      });
      await drop(page, 'Drop a photo here', { name: 'Timetable.png', type: 'image/png', base64: readFileSync(picture).toString('base64') });
      // The reader's budget for one picture is 100 s, and a loaded machine needs much of it.
      await page.waitForSelector('nav[role="tablist"]', { timeout: 120_000 });
      for (const step of ['Uploading your photo', 'Reading your timetable', 'Checking every class', 'Building your week']) {
        assert.ok(await page.evaluate((text) => [...window.seenTexts].some((seen) => seen.includes(text)), step), step);
      }
      const stored = async () => backend.sql(
        "select c.subject from public.classes c join auth.users a on a.id = c.user_id where a.email = :'email'", { email: other }).map(([subject]) => subject);
      for (let attempt = 0; attempt < 100 && (await stored()).length === 0; attempt += 1) await new Promise((wait) => setTimeout(wait, 200));
      // The reader's own accuracy is measured by its benchmark; here most subjects come through.
      const rows = await stored();
      const read = subjects.filter((subject) => rows.includes(subject));
      assert.ok(read.length >= subjects.length / 2, `${subjects.join(', ')} in ${rows.join(', ')}`);
      await shows(page, 'Stay on top of your classes');
      await button(page, 'Not now').click();
      await gone(page, 'Stay on top of your classes');
      // The prompt's sheet and the new week are still moving on a loaded machine: the tab is clicked once they rest.
      await settled(page);
      await page.click('nav [role="tab"][data-value="schedule"]');
      await shows(page, read[0]);
    } finally {
      await opened?.browser.stop();
      opened = null;
      await fresh.dispose();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
