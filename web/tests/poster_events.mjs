// What the calendar's poster flows in headless Chromium share: the poster drawn by the
// reader's fixture program with the event printed on it, the page's texts waited for with
// room for a reading on a loaded machine, every text the page ever showed, and the event
// the backend stored.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { waitForText } from './page_waits.mjs';

// Monday 8 March 2027, 12:00 in Berlin: the poster's concert is that Friday.
export const posterNow = '2027-03-08T11:00:00Z';

// The reader's own budget for one picture is 100 s; on a machine running every test at once a
// reading takes well over the minute a page step is given.
export const readingTimeout = 120_000;

// The poster as a file to hand over, and the event printed on it.
export function drawPoster(folder) {
  const path = join(folder, 'Poster.png');
  const [title, date, start, end, place] = execFileSync(process.env.QUORVEL_POSTER_PICTURE_PROGRAM, [path], { encoding: 'utf8' })
    .split('\n');
  return {
    poster: { name: 'Poster.png', type: 'image/png', base64: readFileSync(path).toString('base64') },
    truth: { title, date, start, end, place },
  };
}

export const shows = (page, text, timeout = 60_000) => waitForText(page, text, timeout);

// A step can pass between two polls of a loaded machine: from here on every text the page
// shows is kept, and `wasShown` asks whether one of them held `text`.
export const keepShownTexts = (page) => page.evaluate(() => {
  window.seenTexts = new Set();
  new MutationObserver(() => window.seenTexts.add(shownText()))
    .observe(document.body, { subtree: true, childList: true, characterData: true });
});
export const wasShown = (page, text) => page.evaluate((wanted) => [...window.seenTexts].some((seen) => seen.includes(wanted)), text);

// Waits until the backend holds the one event titled as the poster's, on its day and times.
export async function storedEventIs(backend, { title, date, start, end }) {
  const stored = () => backend.sql(`select date, to_char(start_time, 'HH24:MI'), to_char(end_time, 'HH24:MI')
    from public.calendar_events where title = :'title'`, { title });
  const expected = [[date, start, end]];
  for (const deadline = Date.now() + 60_000; ;) {
    const rows = stored();
    if (JSON.stringify(rows) === JSON.stringify(expected)) return;
    if (Date.now() > deadline) assert.deepEqual(rows, expected, 'the saved event in public.calendar_events');
    await new Promise((resume) => setTimeout(resume, 250));
  }
}

// The event readings the service counted today for everyone: one per picture sent.
export const eventReadings = (backend) => backend.sql(`select coalesce(sum(used), 0) from public.scan_usage where kind = 'event'`)[0][0];
